/*
 * Probes the disk for the asset folder and for files inside it, treating a failed probe as not
 * found.
 */
#include "platform/io/resources.h"

#include <cstdlib>

namespace tl {

std::filesystem::path find_asset_dir(const std::filesystem::path& executable) {
    const std::filesystem::path here = executable.parent_path();
    const std::filesystem::path beside = here / "assets";
    for (const std::filesystem::path& dir : {beside, here / ".." / "share" / "games" / "touchline"}) {
        std::error_code ec;
        // Tidies the text only: /usr/bin/../share/games/touchline comes back as
        // /usr/share/games/touchline.
        if (std::filesystem::is_directory(dir, ec)) return dir.lexically_normal();
    }
    return beside;
}

std::filesystem::path default_asset_dir() {
    // An empty variable counts as unset; any other value is taken without checking that the folder
    // exists.
    if (const char* dir = std::getenv("TOUCHLINE_ASSET_DIR"); dir && *dir) return dir;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("assets") : find_asset_dir(self);
}

std::optional<std::filesystem::path> Resources::find_file(const std::string& path,
                                                          std::initializer_list<const char*> extensions) const {
    for (const char* ext : extensions) {
        // The extension is appended as plain text, so it must bring its own dot.
        std::filesystem::path p = asset_dir_ / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

}  // namespace tl
