#pragma once
// The figures that jog along with the play: a group that moves forward while a point
// runs and is back at the world's origin for the next one. Each child is a figure whose
// child 0 carries its animation controller.
#include "platform/core/component.h"

class MomIdles : public tl::ComponentT<MomIdles> {
public:
    static thread_local tl::Ref<MomIdles> instance;
    float speed = 1;

    void on_create() override { instance = this; }
    void update() override;
    void Resetter();
};
