#pragma once
// What dump-state and dump-tree write: plain JSON that tests and tools compare between
// runs. Both come out the same, byte for byte, whenever the run was the same.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace tl {

class Runtime;

// "activeScene", "timeScale", "frameCount", "log" (every line so far), each service's part
// ("prefs", ...), and the game's part. Keys are sorted.
nlohmann::json dump_state(Runtime& runtime);

// {"objects": [...]}: every live object, the active scene's first, depth first in
// hierarchy order. Each has "path", "active" (in the hierarchy), "components" (class
// names), "screenRect" {x, y, w, h} with the top-left origin of script coordinates when it
// has a rectangle, and whatever its components add.
nlohmann::ordered_json dump_tree(Runtime& runtime);

// Writes the value as indented text, atomically. Throws IoError.
void write_dump(const std::filesystem::path& path, const nlohmann::ordered_json& value);

}  // namespace tl
