#pragma once
// The opponent's goalkeeper: dives when the user shoots, and is back on his line for the
// next point.
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

class EndMatchKeeper : public tl::ComponentT<EndMatchKeeper> {
public:
    static thread_local tl::Ref<EndMatchKeeper> instance;
    // Where the dive takes him across the goal.
    static constexpr float kDiveX = 2;

    tl::Vec3 myFirstPos{0};
    tl::Ref<tl::Animator> animator;

    void on_create() override;
    void on_start() override;

    void TriggerGoal();
    void ResetAllGameGoalKeeper();
};
