/*
 * Builds JSON snapshots of a running game and writes them to disk. The state dump starts with the
 * engine's own values, then passes one object through each service and finally the game's hook, so
 * a later writer can replace an earlier key. The tree dump walks down from each live root and adds
 * objects to one flat array, where nesting shows only in the path.
 */
#include "platform/app/dump.h"

#include <cmath>

#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"
#include "platform/io/files.h"

namespace tl {

namespace {

// Hundredths of a pixel are plenty, and keep float noise out of the files.
double pixels(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

// Adds the object before its children, which gives the depth-first order. An object being
// destroyed is left out together with everything below it.
void dump_object(const Object& object, float screen_height, nlohmann::ordered_json& out) {
    if (object.destroying()) return;
    nlohmann::ordered_json entry;
    entry["path"] = object.path();
    entry["active"] = object.active_in_hierarchy();
    nlohmann::ordered_json& names = entry["components"] = nlohmann::ordered_json::array();
    for (const auto& c : object.components()) names.push_back(c->type_name());
    if (const RectTransform* rect = object.rect()) {
        const Rect r = rect->world_rect();
        // World rectangles grow upward from the lower left, so the top edge is flipped: with a
        // screen 1920 high, y = 100 and h = 50 come out as 1920 - 150 = 1770.
        entry["screenRect"] = {{"x", pixels(r.x)},
                               {"y", pixels(screen_height - (r.y + r.h))},
                               {"w", pixels(r.w)},
                               {"h", pixels(r.h)}};
    }
    // Components write into a sorted object first, so the order of the added fields does not
    // depend on the order of the components. A field named like an entry above replaces its value.
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& c : object.components()) c->dump_fields(fields);
    for (const auto& [key, value] : fields.items()) entry[key] = nlohmann::ordered_json(value);
    out.push_back(std::move(entry));
    for (const Object* child : object.children()) dump_object(*child, screen_height, out);
}

}  // namespace

nlohmann::json dump_state(Runtime& runtime) {
    Engine& engine = runtime.engine();
    nlohmann::json out = nlohmann::json::object();
    out["activeScene"] = engine.active_scene_index();
    out["timeScale"] = engine.time().time_scale;
    out["frameCount"] = engine.time().frame_count;
    out["log"] = engine.log().lines();
    for (const auto& service : runtime.services()) service->dump_state(out);
    if (runtime.dump_game_state) runtime.dump_game_state(out);
    return out;
}

nlohmann::ordered_json dump_tree(Runtime& runtime) {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const Object* root : runtime.engine().live_roots()) dump_object(*root, runtime.screen_size().y, objects);
    return {{"objects", std::move(objects)}};
}

void write_dump(const std::filesystem::path& path, const nlohmann::ordered_json& value) {
    // Bytes that are not valid UTF-8 are replaced rather than making dump throw, so an odd log
    // line cannot stop the file from being written.
    write_file_atomic(path, value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

}  // namespace tl
