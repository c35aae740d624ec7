#include "scenes/game_scenes.h"

#include "scenes/demo3d.h"
#include "scenes/demo_scene.h"

void register_game(tl::Runtime& runtime) {
    runtime.engine().register_scene(0, "Demo", build_demo_scene);
    runtime.engine().register_scene(kDemo3dSceneIndex, "Demo3D", build_demo3d_scene);
}
