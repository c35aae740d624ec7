// dump-state and dump-tree: what a test or a tool reads back from a run.
#include <gtest/gtest.h>

#include "platform/app/dump.h"
#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"
#include "platform/io/prefs.h"

using namespace tl;

namespace {

// What a component writes here lands directly in its object's entry, beside path and screenRect,
// so its keys share one namespace with those of the object's other components.
struct Label : ComponentT<Label> {
    std::string text;
    void dump_fields(nlohmann::json& out) const override { out["text"] = text; }
};

struct Clicky : ComponentT<Clicky> {
    void dump_fields(nlohmann::json& out) const override { out["interactable"] = false; }
};

}  // namespace

TEST(Dump, TreeListsEveryObjectInHierarchyOrderWithTopLeftRects) {
    RuntimeOptions o;
    o.width = 1000;
    o.height = 2000;
    Runtime rt(o);
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) {
        Object& canvas = e.create_object("Canvas");
        canvas.add_component<RectTransform>().set_size_delta({1000, 2000});
        // The position is the rectangle's centre: 1000 x 2000 around (500, 1000) covers the screen
        // exactly, hence a screenRect starting at 0, 0.
        canvas.set_position({500, 1000, 0});
        Object& row = e.create_object("Row", &canvas);
        auto& r = row.add_component<RectTransform>();
        r.place({0, 1}, {10, -20}, {300, 40.125f});  // 10 px in from the left, 20 down from the top
        row.add_component<Label>().text = "Kerem";
        row.add_component<Clicky>();
        // A second sibling with the same name is what makes both paths carry an index; names that
        // occur once stay bare.
        Object& second = e.create_object("Row", &canvas);
        second.set_active(false);
        e.create_object("Icon", &second);
        e.create_object("Camera");
    });
    rt.engine().load_scene_now(0);
    Object& keeper = rt.engine().create_object("Keeper");
    rt.engine().dont_destroy_on_load(keeper);
    rt.step_frame();

    const auto tree = dump_tree(rt);
    const auto& objects = tree["objects"];
    ASSERT_EQ(objects.size(), 6u);
    const char* paths[] = {"Canvas", "Canvas/Row[0]", "Canvas/Row[1]", "Canvas/Row[1]/Icon", "Camera", "Keeper"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(objects[i]["path"], paths[i]);

    // Compared as text to fix the key order and the rounding: 40.125 is written as 40.13.
    // Component fields come last and sorted by key, so interactable precedes text although Label
    // was added first.
    EXPECT_EQ(objects[1].dump(),
              R"({"path":"Canvas/Row[0]","active":true,"components":["RectTransform","Label","Clicky"],)"
              R"("screenRect":{"x":10.0,"y":20.0,"w":300.0,"h":40.13},"interactable":false,"text":"Kerem"})");
    EXPECT_EQ(objects[0]["screenRect"].dump(), R"({"x":0.0,"y":0.0,"w":1000.0,"h":2000.0})");
    EXPECT_EQ(objects[2]["active"], false);
    EXPECT_EQ(objects[3]["active"], false);  // inactive through its parent
    // An object without a rectangle leaves the key out instead of writing null, while its
    // component list is present and empty.
    EXPECT_FALSE(objects[4].contains("screenRect"));
    EXPECT_EQ(objects[4]["components"], nlohmann::ordered_json::array());
}

TEST(Dump, StateGathersTheRuntimeTheServicesAndTheGame) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
    rt.engine().load_scene_now(0);
    rt.get<Prefs>().set("totalCoin", 120);
    rt.get<Prefs>().set("level", 3);
    // The hook writes into the top level of the dump, so its keys stand beside frameCount and
    // prefs.
    rt.dump_game_state = [](nlohmann::json& out) { out["gamestate"] = 1; };
    log("Win");
    rt.engine().time().time_scale = 2;
    for (int i = 0; i < 3; ++i) rt.step_frame();

    // Held as plain json, which sorts its keys, so the text below does not depend on the order of
    // insertion. The time scale of 2 leaves the frame count at 3.
    const nlohmann::json state = dump_state(rt);
    EXPECT_EQ(state.dump(), R"({"activeScene":0,"clipsPlayed":[],"frameCount":3,"gamestate":1,"log":["Win"],)"
                            R"("prefs":{"level":3,"totalCoin":120},"timeScale":2.0})");
}
