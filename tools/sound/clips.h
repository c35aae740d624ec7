#pragma once
// The game's sound effects in the order of its clip list, each with the recipe that makes it.
#include <vector>

#include "dsp.h"

namespace sound {

struct ClipRecipe {
    const char* name;  // the clip is written to Sounds/<name>.wav
    Clip (*make)();
};

const std::vector<ClipRecipe>& clip_recipes();

}  // namespace sound
