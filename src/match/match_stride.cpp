/*
 * Sets the animator's speed each frame from the runner's pace.
 */
#include "match/match_stride.h"

#include <algorithm>

void MatchStride::late_update() {
    if (!animator || !pace) return;
    const bool running = animator->is_in_state("Run");
    // A pace of 3 gives 3 / 2.4 = 1.25; a pace of 6 would give 2.5 and is held at 1.6.
    animator->set_speed(running ? std::clamp(pace() / kCyclePace, 0.6f, 1.6f) : 1.0f);
}
