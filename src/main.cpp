#include <string_view>
#include <vector>

#include "platform/app/app.h"
#include "scenes/game_scenes.h"
#include "sim/simulate_command.h"

namespace {
constexpr std::string_view kCommands =
    "\n"
    "commands:\n"
    "  touchline simulate [options]   bots play the match over the power table and\n"
    "                                 print its difficulty (touchline simulate --help)\n";
}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "simulate") {
        const std::vector<std::string_view> args(argv + 2, argv + argc);
        return run_simulate_command(args);
    }
    return tl::run_app(argc, argv, register_game, kCommands);
}
