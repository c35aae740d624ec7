#pragma once
// The animation controllers of the match scene's models. Both are driven by the integer
// parameter "Set" alone:
//   players    0 run, 1 fall (tackled or exhausted), 2 slide tackle, 3 shot and
//              celebration, 4 beaten (bent over, out of breath), 5 ready for the point
//   goalkeeper 1 dive across the goal, 5 ready on his line
// They borrow the standing, keeper and breathing clips of the models' own controller.
#include <memory>

#include "platform/anim/controller.h"

// `run_speed` scales the run cycle (the idle figures jog slower than the duel's runners).
std::shared_ptr<const tl::AnimatorController> make_match_player_controller(const tl::AnimatorController& model,
                                                                           float run_speed = 1);
std::shared_ptr<const tl::AnimatorController> make_match_keeper_controller(const tl::AnimatorController& model);
