#include "platform/app/app.h"

#include <cstdio>

namespace tl {

int run_app(int /*argc*/, char** /*argv*/, const GameSetup& setup) {
    Runtime runtime(RuntimeOptions{});
    setup(runtime);
    runtime.engine().load_scene_now(0);
    for (int i = 0; i < 60; ++i) runtime.step_frame();
    std::printf("touchline %s\n", TOUCHLINE_VERSION);
    return 0;
}

}  // namespace tl
