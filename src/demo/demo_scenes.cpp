/*
 * Gives the engine three build indexes, each with a scene name and the function that builds that
 * scene.
 */
#include "demo/demo_scenes.h"

#include "demo/ball_demo.h"
#include "demo/demo3d.h"
#include "demo/ui_demo.h"

void register_demos(tl::Runtime& runtime) {
    tl::Engine& engine = runtime.engine();
    engine.register_scene(kUiDemoScene, "UiDemo", build_ui_demo);
    engine.register_scene(kDemo3dScene, "Demo3D", build_demo3d_scene);
    engine.register_scene(kBallDemoScene, "BallDemo", build_ball_demo);
}
