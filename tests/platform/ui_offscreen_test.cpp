// The screen's edges: a press beyond them (the bars of a wider window) reaches nothing,
// panels parked beside the screen take no pointer, and a drag out of the screen stops
// at its edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "ui_test_support.h"

using namespace tl;

namespace {

// What the game's own per-frame pointer checks see.
struct PressWatcher : ComponentT<PressWatcher> {
    int downs = 0, ups = 0;
    Vec2 last{-1, -1};
    void update() override {
        const Input& in = *object().engine().find_system<Input>();
        if (in.pointer_down()) ++downs;
        if (in.pointer_up()) ++ups;
        if (in.pointer_down() || in.pointer_held() || in.pointer_up()) last = in.to_top_left(in.pointer_position());
    }
};

// A button of w × h pixels with its top-left corner at (x, y), in top-left screen pixels.
void add_button(Object& parent, const char* name, float x, float y, float w, float h, std::vector<std::string>& log) {
    Object& o = create_ui_object(parent, name);
    o.rect()->place({0, 1}, {x, -y}, {w, h});
    o.add_component<Image>();
    o.add_component<Button>().add_on_click([&log, name] { log.push_back(name); });
}

struct Edges : ::testing::Test {
    std::vector<std::string> clicks;
    test::UiScene scene{[this](Engine&, Object& canvas) {
        // A panel parked off the left edge, as the slide-in panels wait; one whose edge
        // touches the screen's; and one on the screen at the left edge.
        add_button(canvas, "Parked", -900, 384, 780, 864, clicks);
        add_button(canvas, "Touching", -300, 1300, 300, 300, clicks);
        add_button(canvas, "OnScreen", 0, 0, 300, 300, clicks);
        canvas.add_component<PressWatcher>();
    }};
    PressWatcher& watcher() { return *scene.find("Canvas").get_component<PressWatcher>(); }
};

}  // namespace

TEST_F(Edges, APressBeyondTheScreenReachesNothing) {
    struct Case {
        Vec2 press;
        const char* where;
    };
    const Case cases[] = {
        {{-515, 896}, "on the parked panel, left of the screen"},
        {{-1, 100}, "one pixel left of a button on the screen"},
        {{1080, 100}, "just right of the screen"},
        {{100, -1}, "just above it"},
        {{100, 1920}, "just below it"},
    };
    for (const Case& c : cases) {
        scene.tap(c.press.x, c.press.y);
        // The rest of the gesture, moved onto a button and released there, is dropped too.
        scene.down(c.press.x, c.press.y);
        scene.move(150, 150);
        scene.up();
        EXPECT_TRUE(clicks.empty()) << c.where;
        EXPECT_EQ(watcher().downs, 0) << c.where;
        EXPECT_EQ(watcher().ups, 0) << c.where;
    }
    scene.tap(150, 150);
    EXPECT_EQ(clicks, std::vector<std::string>{"OnScreen"}) << "a press on the screen still works";
}

TEST_F(Edges, APanelParkedBesideTheScreenTakesNoPress) {
    // (0, 1450) lies on the touching panel's right edge and on the screen's left edge.
    scene.tap(0, 1450);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(watcher().downs, 1) << "the press itself is on the screen";
}

TEST_F(Edges, ADragOutOfTheScreenStopsAtItsEdge) {
    scene.down(150, 150);
    scene.move(-400, 2500);
    EXPECT_EQ(watcher().last, Vec2(0, 1919));
    scene.up();
    EXPECT_EQ(watcher().ups, 1) << "the release of a press made on the screen arrives";
    EXPECT_EQ(watcher().last, Vec2(0, 1919));
    EXPECT_TRUE(clicks.empty()) << "released off the button, so no click";
}
