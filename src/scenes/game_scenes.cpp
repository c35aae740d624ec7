#include "scenes/game_scenes.h"

#include "scenes/ui_demo.h"

void register_game(tl::Runtime& runtime) {
    runtime.engine().register_scene(0, "Demo", [](tl::Engine& engine, tl::Scene&) { engine.create_object("Demo"); });
    runtime.engine().register_scene(9, "UiDemo", build_ui_demo);
}
