// gen_sounds OUT_DIR: synthesizes every sound effect of the game into OUT_DIR/Sounds/.
#include <cstdio>
#include <exception>
#include <string>

#include "clips.h"

// Renders the recipes one after another, each to a WAV named after it; exits with 2 on a wrong
// argument count, 1 on an exception.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds OUT_DIR\n");
        return 2;
    }
    try {
        const std::string dir = std::string(argv[1]) + "/Sounds/";
        // An exception ends the loop: later recipes are skipped, and nothing here removes clips
        // already written.
        for (const auto& recipe : sound::clip_recipes()) recipe.make().write_wav(dir + recipe.name + ".wav");
        std::printf("gen_sounds: %zu clips\n", sound::clip_recipes().size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
