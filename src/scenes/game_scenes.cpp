#include "scenes/game_scenes.h"

#include "scenes/demo_scene.h"
#include "scenes/ui_demo.h"

void register_game(tl::Runtime& runtime) {
    runtime.engine().register_scene(7, "Demo", build_demo_scene);
    runtime.engine().register_scene(9, "UiDemo", build_ui_demo);
}
