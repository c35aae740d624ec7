#include "scenes/game_scenes.h"

void register_game(tl::Runtime& runtime) {
    runtime.engine().register_scene(0, "Demo", [](tl::Engine& engine, tl::Scene&) { engine.create_object("Demo"); });
}
