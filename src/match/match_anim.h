#pragma once
// The match scene talks to its models through one integer parameter, "Set", of the
// animation controller on each model's child 0: 0 run, 1 fall (the keeper: dive),
// 2 tackle, 3 shot, 4 beaten, 5 back to the start of a point.
#include "platform/core/object.h"

// Sets "Set" on the controller of the model's child 0.
void SetMatchAnim(tl::Object& model, int value);
