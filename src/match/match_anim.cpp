/*
 * Sets the animation parameter that drives a match model.
 */
#include "match/match_anim.h"

#include "platform/anim/animator.h"

void SetMatchAnim(tl::Object& model, int value) {
    // Static, so the name is hashed on the first call only.
    static const int32_t kSet = tl::Animator::string_to_hash("Set");
    model.child(0)->get_component<tl::Animator>()->set_integer(kSet, value);
}
