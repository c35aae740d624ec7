#pragma once
// The list of every picture and sound a game loads: "Resources.txt" in its asset folder, one
// resource path a line ("Sounds/CardPop", "UI/Coin"), "#" starting a comment. The art and
// sound tools make what it names, the game reports what of it is missing, and the tests
// check that all of it loads. Header-only, so that the tools read it as the game does.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

inline constexpr const char* kResourceListFile = "Resources.txt";

// The paths in the order listed; empty when the file cannot be read.
inline std::vector<std::string> read_resource_list(const std::filesystem::path& file) {
    std::vector<std::string> paths;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        paths.push_back(line.substr(first, line.find_last_not_of(" \t\r") + 1 - first));
    }
    return paths;
}

// Sounds are listed under "Sounds/" (<path>.wav); everything else is a picture.
inline bool is_sound_path(std::string_view path) { return path.rfind("Sounds/", 0) == 0; }

}  // namespace tl
