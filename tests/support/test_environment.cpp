// The test process runs without a display and without a sound card: SDL gets its
// offscreen video and dummy audio drivers unless the caller chose others.
#include <cstdlib>

namespace {
const bool kDrivers = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The test program is not beside the build's pictures and sounds.
    setenv("TOUCHLINE_ASSET_DIR", TOUCHLINE_DEFAULT_ASSET_DIR, 0);
    return true;
}();
}  // namespace

// System libraries that keep a little memory until the process ends (SDL's desktop bus
// connection, X and font caches) are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libfontconfig.so\n";
}

// The leak check at exit walks every thread's dynamic thread-local storage, and the
// software OpenGL driver's render threads can leave it a stale range that crashes the
// checker itself (after the tests have passed) in a program that drew 3D. Leaks are still
// checked; only that walk is skipped.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
