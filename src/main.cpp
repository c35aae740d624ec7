#include "platform/app/app.h"
#include "scenes/game_scenes.h"

int main(int argc, char** argv) { return tl::run_app(argc, argv, register_game); }
