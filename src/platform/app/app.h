#pragma once
// The touchline command: parses the command line, opens a window or runs headless,
// feeds scripts, and runs the frame loop until the application quits.
#include <functional>
#include <string_view>

#include "platform/app/runtime.h"

namespace tl {

// The game registers its scenes (and resources) on a fresh runtime.
using GameSetup = std::function<void(Runtime&)>;

// `more_usage` follows the options in --help (the game's own commands); `save_set` names
// the files of the game's saves (see SaveStore).
int run_app(int argc, char** argv, const GameSetup& setup, std::string_view more_usage = {},
            const std::function<bool(const std::string&)>& save_set = {});

}  // namespace tl
