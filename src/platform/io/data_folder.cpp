/*
 * Joins a name to the current engine's data folder, or returns an empty path.
 */
#include "platform/io/data_folder.h"

namespace tl {

std::filesystem::path data_path(std::string_view name) {
    Engine* e = Engine::current();
    DataFolder* folder = e ? e->find_system<DataFolder>() : nullptr;
    if (!folder || !folder->saves()) return {};
    return folder->dir() / name;
}

}  // namespace tl
