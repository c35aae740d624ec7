#include <string_view>
#include <vector>

#include "core/saved_records.h"
#include "platform/app/app.h"
#include "scenes/game_scenes.h"

#ifdef __EMSCRIPTEN__
int main(int argc, char** argv) { return tl::run_app(argc, argv, register_game); }
#else
#include "sim/simulate_command.h"

namespace {
constexpr std::string_view kCommands =
    "\n"
    "scenes (--scene N): 0 the squad screen, 1 the match, 2 the commentated match\n"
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
    return tl::run_app(argc, argv, register_game, kCommands, IsSavedFileName);
}
#endif

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build (the tests') checks leaks at exit by walking every thread's dynamic
// thread-local storage; the software OpenGL driver's render threads can leave it a stale
// range that crashes the checker itself after a run that drew 3D. Leaks are still checked.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
