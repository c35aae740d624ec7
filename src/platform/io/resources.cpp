#include "platform/io/resources.h"

namespace tl {

std::filesystem::path find_asset_dir(const std::filesystem::path& executable, const std::filesystem::path& fallback) {
    const std::filesystem::path here = executable.parent_path();
    for (const std::filesystem::path& dir : {here / "assets", here / ".." / "share" / "games" / "touchline"}) {
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) return dir.lexically_normal();
    }
    return fallback;
}

std::filesystem::path default_asset_dir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path built(TOUCHLINE_DEFAULT_ASSET_DIR);
    return ec ? built : find_asset_dir(self, built);
}

std::optional<std::filesystem::path> Resources::find_file(const std::string& path,
                                                          std::initializer_list<const char*> extensions) const {
    for (const char* ext : extensions) {
        std::filesystem::path p = asset_dir_ / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

}  // namespace tl
