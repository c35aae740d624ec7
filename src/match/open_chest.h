#pragma once
// The prize chest of the match scene; the key O opens it.
#include "platform/anim/animator.h"
#include "platform/core/component.h"

class OpenChest : public tl::ComponentT<OpenChest> {
public:
    static thread_local tl::Ref<OpenChest> instance;
    tl::Ref<tl::Animator> myAnimator;

    void on_create() override { instance = this; }
    void update() override;
    void ChestAnimTrigger();
};
