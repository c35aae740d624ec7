/*
 * Steps the registered animators once per frame and reports whether any of them still has
 * something to play. Animators register through add and never unregister: the list holds ids, and
 * those that no longer resolve are dropped after a step.
 */
#include "platform/anim/animation_system.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace tl {

void AnimationSystem::add(Animator& animator) { animators_.push_back(animator.id()); }

void AnimationSystem::animate() {
    Engine& e = engine();
    const float dt = e.time().delta_time;
    const float unscaled = e.time().unscaled_delta_time;
    bool holes = false;
    // Controllers made by a marked frame of this step start moving next frame.
    const size_t n = animators_.size();
    // Indexed because a marked frame may create an animator, and the push_back could move the
    // array and break iterators.
    for (size_t i = 0; i < n; ++i) {
        auto* a = static_cast<Animator*>(e.component_at(animators_[i]));
        if (!a) {
            holes = true;
            continue;
        }
        if (a->active_and_enabled()) a->advance(a->unscaled_time() ? unscaled : dt);
    }
    // Removed only after the loop, so indices stay valid during it; remove_if keeps the survivors
    // in creation order.
    if (holes) {
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [&e](SlotId id) { return e.component_at(id) == nullptr; }),
                         animators_.end());
    }
}

void AnimationSystem::rest(Rest& rest) const {
    const Engine& e = engine();
    for (SlotId id : animators_) {
        const auto* a = static_cast<const Animator*>(e.component_at(id));
        // One moving animator is enough to keep the frame loop busy.
        if (a && a->active_and_enabled() && a->moving()) {
            rest.busy = true;
            return;
        }
    }
}

}  // namespace tl
