#pragma once
// What a tool made, checked against the game's list of pictures and sounds
// (assets/Resources.txt): the game loads exactly what the list names, so a tool that makes
// something the list lacks, or leaves out something it names, fails the build.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/io/resource_list.h"

namespace tools {

// `sounds`: whether the tool makes the list's sounds (else its pictures). Throws, naming
// every difference, when `made` is not exactly that part of the list.
inline void check_against_list(const std::filesystem::path& source_assets, std::vector<std::string> made,
                               bool sounds, const char* tool) {
    const std::filesystem::path file = source_assets / tl::kResourceListFile;
    std::vector<std::string> listed;
    for (std::string& path : tl::read_resource_list(file))
        if (tl::is_sound_path(path) == sounds) listed.push_back(std::move(path));
    if (listed.empty()) throw std::runtime_error(std::string(tool) + ": " + file.string() + " lists nothing for it");
    std::sort(made.begin(), made.end());
    std::sort(listed.begin(), listed.end());
    std::string problems;
    for (const std::string& path : made)
        if (!std::binary_search(listed.begin(), listed.end(), path)) problems += "\n  made but not listed: " + path;
    for (const std::string& path : listed)
        if (!std::binary_search(made.begin(), made.end(), path)) problems += "\n  listed but not made: " + path;
    if (!problems.empty())
        throw std::runtime_error(std::string(tool) + ": what it makes differs from " + file.string() + problems);
}

}  // namespace tools
