#pragma once
// Keeps a runner's steps in time with his pace: the run cycle plays faster the faster he
// goes, so that his boots do not slide over the grass. Every other clip plays as made.
#include <functional>

#include "platform/anim/animator.h"
#include "platform/core/component.h"

class MatchStride : public tl::ComponentT<MatchStride> {
public:
    // The pace, in units per second, that the run cycle matches at its own speed.
    static constexpr float kCyclePace = 2.4f;

    tl::Ref<tl::Animator> animator;
    std::function<float()> pace;

    void late_update() override;
};
