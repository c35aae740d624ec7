#pragma once
// The bonus meter of the victory panel: a pointer sweeping over multiplier zones.
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/ui/text.h"

class Bonus : public tl::ComponentT<Bonus> {
public:
    static thread_local tl::Ref<Bonus> instance;
    int state = 2;
    int multiplyCoin = 0;

    void on_create() override { instance = this; }
    void on_start() override;
    void on_animation_event(const std::string& name) override;
    void IndexUp();
    void IndexDown();
    void SetCoin();
    void AnimPause();

private:
    tl::Ref<tl::Animator> myAnimator;
    tl::Ref<tl::Text> text;
};
