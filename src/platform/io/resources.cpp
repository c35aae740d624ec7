#include "platform/io/resources.h"

namespace tl {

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
