// gen_sounds OUT_DIR SOURCE_ASSETS: synthesizes every sound effect of the game into
// OUT_DIR/Sounds/: the sounds of SOURCE_ASSETS/Resources.txt, each by its recipe.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "../common/resource_check.h"
#include "clips.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_sounds OUT_DIR SOURCE_ASSETS\n");
        return 2;
    }
    try {
        std::vector<std::string> names;
        for (const auto& recipe : sound::clip_recipes()) names.push_back(std::string("Sounds/") + recipe.name);
        tools::check_against_list(argv[2], names, true, "gen_sounds");
        const std::string dir = std::string(argv[1]) + "/Sounds/";
        for (const auto& recipe : sound::clip_recipes()) recipe.make().write_wav(dir + recipe.name + ".wav");
        std::printf("gen_sounds: %zu clips\n", sound::clip_recipes().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
