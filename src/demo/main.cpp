// touchline-demo: the engine's demo screens (--scene 0 the UI toolkit, 1 the 3D showcase,
// 2 a ball that counts its taps), with the game's command line.
#include "demo/demo_scenes.h"
#include "platform/app/app.h"

int main(int argc, char** argv) { return tl::run_app(argc, argv, register_demos); }

#if defined(__SANITIZE_ADDRESS__)
// As the game's (see src/main.cpp): the leak check skips the renderer threads' stale
// thread-local ranges.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
