// Rectangles under a canvas, the canvas scaler, and layout groups.
#include <gtest/gtest.h>

#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

using namespace tl;

namespace {

// Builds small object trees under a canvas and compares the rectangles they end up with against
// numbers worked out by hand. UiScene's callback sets up the tree; the test body then finds
// objects by path, reads their rectangles, and often changes something and reads again. World y
// grows upward, so a row in a list is written as the parent's top less all that lies above the row
// and the row's own height. A change to a RectTransform shows on the next read, while layout
// groups follow in rebuild_layout or with the next frame.
void expect_rect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.w, want.w, 0.01f) << what;
    EXPECT_NEAR(got.h, want.h, 0.01f) << what;
}

}  // namespace

// A side is the anchors' span of the parent plus the size delta, and the pivot then sits at the
// anchored position from the anchors. Stretched with insets, the width is 400 - 20 = 380 and the
// pivot is the parent's centre at x = 300, so the left edge is 300 - 190 = 110. With the pivot at
// (0.25, 0.75), an 80 × 40 box reaches 20 left of the centre and 30 below it, which gives (280,
// 370).
TEST(UiRects, AnchorsOffsetsAndPivotPlaceChildrenInScreenPixels) {
    struct Case {
        const char* name;
        Vec2 anchor_min, anchor_max, pivot, position, size_delta;
        Rect screen;  // lower-left origin
    };
    // The parent: 400 × 200 with its lower-left corner at (100, 300).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 375, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {60, 40}, {110, 440, 60, 40}},
        {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {30, 30}, {465, 305, 30, 30}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 320, 380, 160}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}, {100, 440, 400, 50}},
        {"pivot off the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {80, 40}, {280, 370, 80, 40}},
    };
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& parent = create_ui_object(canvas, "Parent");
        parent.rect()->place({0, 0}, {100, 300}, {400, 200});
        for (const Case& c : cases) {
            RectTransform& r = *create_ui_object(parent, c.name).rect();
            r.set_anchors(c.anchor_min, c.anchor_max);
            r.set_pivot(c.pivot);
            r.set_anchored_position(c.position);
            r.set_size_delta(c.size_delta);
        }
    });
    // The case name is also the object's name and the last part of its path, so names must be
    // unique and contain no slash.
    for (const Case& c : cases)
        expect_rect(scene.find((std::string("Canvas/Parent/") + c.name).c_str()).rect()->world_rect(), c.screen, c.name);
}

// A rectangle depends on every rectangle above it and is kept between changes: each kind
// of change, anywhere up the tree, shows in a grandchild's rectangle at once.
TEST(UiRects, AGrandchildsRectangleFollowsEveryChangeAboveIt) {
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& a = create_ui_object(canvas, "A");
        a.rect()->place({0, 0}, {0, 0}, {400, 200});
        Object& b = create_ui_object(a, "B");
        b.rect()->stretch();
        // Ten units in from every side, so C is 20 smaller than B in both directions. Each size
        // expected below is B's size less 20.
        create_ui_object(b, "C").rect()->stretch(10, 10, 10, 10);
        create_ui_object(canvas, "Other").rect()->place({0, 0}, {0, 0}, {100, 60});
    });
    Object& a = scene.find("Canvas/A");
    Object& c = scene.find("Canvas/A/B/C");
    const auto size = [&] { return c.rect()->rect().size(); };
    EXPECT_EQ(size(), Vec2(380, 180));
    a.rect()->set_size_delta({300, 100});
    EXPECT_EQ(size(), Vec2(280, 80)) << "a size delta";
    // A's anchors meet in one point and the parent's size adds nothing, so setting the size and
    // setting the size delta have the same effect here.
    a.rect()->set_size({200, 100});
    EXPECT_EQ(size(), Vec2(180, 80)) << "a size";
    // B keeps its size delta of zero, so it now spans half of A's 200 units, and C gets 100 - 20 =
    // 80.
    scene.find("Canvas/A/B").rect()->set_anchors({0, 0}, {0.5f, 1});
    EXPECT_EQ(size(), Vec2(80, 80)) << "anchors";
    // Moves B's right edge 20 units past its anchor: B is 120 wide and C 100.
    scene.find("Canvas/A/B").rect()->set_offset_max({20, 0});
    EXPECT_EQ(size(), Vec2(100, 80)) << "an offset";
    // With false, B keeps its anchors and offsets instead of its place on screen. Under the 100 ×
    // 60 parent it becomes 50 + 20 = 70 wide and 60 high, so C is 50 × 40.
    scene.find("Canvas/A/B").set_parent(&scene.find("Canvas/Other"), false);
    EXPECT_EQ(size(), Vec2(50 + 20 - 20, 40)) << "another parent";
}

// A match of 0 takes the ratio of the widths and 1 that of the heights. Between them the two are
// blended as powers, not averaged: at 0.5 the ratios 1.0417 and 1.26875 give the root of their
// product, about 1.1496.
TEST(UiRects, ScalerPicksTheFactorAndTheCanvasAlwaysCoversTheScreen) {
    struct Case {
        int w, h;
        Vec2 reference;
        float match, factor;
    };
    const Case cases[] = {
        {1080, 1920, {1080, 1920}, 0.5f, 1.0f},
        {540, 960, {1080, 1920}, 0.0f, 0.5f},
        {1125, 2436, {1080, 1920}, 0.0f, 1125.0f / 1080.0f},
        {1125, 2436, {1080, 1920}, 1.0f, 2436.0f / 1920.0f},
        {1125, 2436, {1080, 1920}, 0.5f, std::sqrt(1125.0f / 1080.0f * 2436.0f / 1920.0f)},
        {1536, 2048, {1536, 2048}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        test::UiScene scene([](Engine&, Object&) {}, c.w, c.h);
        Object& canvas = scene.find("Canvas");
        auto* scaler = canvas.get_component<CanvasScaler>();
        // The scaler is changed once the scene is up, and the new factor must be there without a
        // frame in between.
        scaler->match = c.match;
        scaler->set_reference_resolution(c.reference);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas.get_component<Canvas>()->scale_factor(), c.factor, 1e-4f) << what;
        expect_rect(canvas.rect()->world_rect(), {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, what);
        // The canvas measures itself in reference units, so its size times the factor gives screen
        // pixels. A 540 pixel screen at factor 0.5 is 1080 units wide.
        EXPECT_NEAR(canvas.rect()->size().x * c.factor, static_cast<float>(c.w), 0.01f) << what;
    }
}

TEST(UiLayout, VerticalGroupPlacesActiveChildrenInSiblingOrderWithPaddingAndSpacing) {
    test::UiScene scene([](Engine&, Object& canvas) {
        Object& list = create_ui_object(canvas, "List");
        list.rect()->place({0, 0}, {0, 0}, {500, 1000});
        auto& group = list.add_component<VerticalLayoutGroup>();
        // The order is left, right, top, bottom. The width left for rows is 500 - 10 - 20 = 470,
        // and a centred row starts at 10 + (470 - 100) / 2 = 195.
        group.padding = {10, 20, 30, 40};
        group.spacing = 5;
        group.child_alignment = TextAnchor::UpperCenter;
        for (const char* name : {"A", "B", "Hidden", "C"}) {
            Object& row = create_ui_object(list, name);
            row.rect()->set_size_delta({100, 50});
        }
        // The hidden row lies between B and C, so any room kept for it would push C down by 55,
        // its height and one spacing.
        list.find_child("Hidden")->set_active(false);
    });
    Object& list = scene.find("Canvas/List");
    // Inner width 470 from x = 10; the 100-wide rows are centred in it.
    expect_rect(list.find_child("A")->rect()->world_rect(), {195, 1000 - 30 - 50, 100, 50}, "first row");
    expect_rect(list.find_child("B")->rect()->world_rect(), {195, 1000 - 30 - 105, 100, 50}, "second row");
    expect_rect(list.find_child("C")->rect()->world_rect(), {195, 1000 - 30 - 160, 100, 50}, "the inactive row takes no room");

    // A new order shows at once after a rebuild, in the same frame.
    list.find_child("C")->set_sibling_index(0);
    rebuild_layout(*list.rect());
    expect_rect(list.find_child("C")->rect()->world_rect(), {195, 1000 - 30 - 50, 100, 50}, "moved first");
    expect_rect(list.find_child("A")->rect()->world_rect(), {195, 1000 - 30 - 105, 100, 50}, "pushed down");
}

TEST(UiLayout, ControlledSizesShareTheSpaceAndNestedGroupsAreSizedBeforeTheyArePlaced) {
    test::UiScene scene([](Engine&, Object& canvas) {
        Object& column = create_ui_object(canvas, "Column");
        column.rect()->place({0, 0}, {0, 0}, {600, 800});
        auto& v = column.add_component<VerticalLayoutGroup>();
        // The group sets its children's sizes itself, from what each child asks for, so neither
        // the row nor the footer is given one here.
        v.control_child_width = v.control_child_height = true;
        v.force_expand_width = true;
        v.spacing = 10;
        // A row whose height comes from its own children, laid out horizontally.
        Object& row = create_ui_object(column, "Row");
        // The row is a child of the column and a group as well. Its height must be known from its
        // cells before the column can place the footer under it.
        auto& h = row.add_component<HorizontalLayoutGroup>();
        h.control_child_width = h.control_child_height = true;
        h.force_expand_width = true;
        h.padding = {0, 0, 5, 5};
        for (const char* name : {"Left", "Right"}) {
            Object& cell = create_ui_object(row, name);
            auto& e = cell.add_component<LayoutElement>();
            e.preferred_width = 100;
            e.preferred_height = 70;
        }
        // Left sets no flexible width, but forced expansion counts it as 1. The cells ask for 200
        // of the 600 units; of the spare 400, Left gets 100 and Right 300, which makes them 200
        // and 400 wide.
        row.find_child("Right")->get_component<LayoutElement>()->flexible_width = 3;
        Object& footer = create_ui_object(column, "Footer");
        footer.add_component<LayoutElement>().preferred_height = 40;
    });
    Object& row = scene.find("Canvas/Column/Row");
    // The row needs 70 + 10 of padding; it spans the column's width.
    expect_rect(row.rect()->world_rect(), {0, 800 - 80, 600, 80}, "row");
    // 400 spare units split 1 : 3 between the cells.
    expect_rect(row.find_child("Left")->rect()->world_rect(), {0, 800 - 75, 200, 70}, "left cell");
    expect_rect(row.find_child("Right")->rect()->world_rect(), {200, 800 - 75, 400, 70}, "right cell");
    expect_rect(scene.find("Canvas/Column/Footer").rect()->world_rect(), {0, 800 - 80 - 10 - 40, 600, 40}, "footer");
}

TEST(UiLayout, ContentSizeFitterGrowsAScrollContentWithItsRows) {
    test::UiScene scene([](Engine&, Object& canvas) {
        Object& content = create_ui_object(canvas, "Content");
        content.rect()->place({0, 1}, {0, 0}, {300, 0});
        content.add_component<VerticalLayoutGroup>().spacing = 10;
        content.add_component<ContentSizeFitter>().vertical_fit = ContentSizeFitter::Fit::PreferredSize;
        // The group does not control heights, so each row keeps its 100. Five rows and four gaps
        // of 10 make 540.
        for (int i = 0; i < 5; ++i) create_ui_object(content, "Row").rect()->set_size_delta({300, 100});
    });
    Object& content = scene.find("Canvas/Content");
    EXPECT_NEAR(content.rect()->size().y, 540, 0.01f);
    // Grown downward from its top-left pivot.
    expect_rect(content.rect()->world_rect(), {0, 1920 - 540, 300, 540}, "content");
    Object& extra = create_ui_object(content, "Row");
    extra.rect()->set_size_delta({300, 100});
    // A child added after the scene was built is counted once a frame has run: six rows and five
    // gaps make 650.
    scene.frames();
    EXPECT_NEAR(content.rect()->size().y, 650, 0.01f) << "layouts follow every frame";
}

TEST(UiLayout, WrappedTextGivesItsHeightAtTheWidthItIsGiven) {
    test::UiScene scene([](Engine&, Object& canvas) {
        Object& box = create_ui_object(canvas, "Box");
        box.rect()->place({0, 1}, {0, 0}, {400, 0});
        auto& v = box.add_component<VerticalLayoutGroup>();
        // How high wrapped text is depends on how wide it is, so the label must get its 400 units
        // before its height is asked for. The fitter then gives the box that height.
        v.control_child_width = v.control_child_height = true;
        v.force_expand_width = true;
        box.add_component<ContentSizeFitter>().vertical_fit = ContentSizeFitter::Fit::PreferredSize;
        auto& text = create_ui_object(box, "Label").add_component<Text>();
        text.set_font_size(40);
        text.set_text("one two three four five six seven eight nine ten");
    });
    Object& label = scene.find("Canvas/Box/Label");
    EXPECT_NEAR(label.rect()->size().x, 400, 0.01f);
    // This is the height of the whole label with all its lines, not of a single one.
    const float line = label.rect()->size().y;
    EXPECT_GT(line, 40 * 3) << "several lines at 400 units";
    EXPECT_NEAR(scene.find("Canvas/Box").rect()->size().y, line, 0.01f);
}

// The frame's rebuild skips a tree whose inputs have not changed since its last rebuild;
// every kind of change must still reach the layout by the next frame (a setting changed
// by hand says so).
TEST(UiLayout, EveryChangeToALaidOutTreeShowsByTheNextFrame) {
    test::UiScene scene([](Engine&, Object& canvas) {
        Object& list = create_ui_object(canvas, "List");
        list.rect()->place({0, 0}, {0, 0}, {500, 1000});
        auto& group = list.add_component<VerticalLayoutGroup>();
        group.control_child_height = true;
        for (const char* name : {"A", "B", "C"}) create_ui_object(list, name).rect()->set_size_delta({100, 50});
        auto& label = create_ui_object(list, "Label").add_component<Text>();
        label.set_text("one line");
        label.set_font_size(40);
        label.set_wrap(false);
    });
    Object& list = scene.find("Canvas/List");
    Object& b = *list.find_child("B");
    Object& label = *list.find_child("Label");
    // Rows are stacked from the top, so a row's upper edge shows what lies above it whatever the
    // row's own height.
    const auto top_of = [](Object& o) { return o.rect()->world_rect().y + o.rect()->world_rect().h; };
    Vec2 placed{};
    // The cases run in order on one tree, and each starts from what the earlier ones left. A is 80
    // high when the spacing of 10 is added, so B's top is at 1000 - 90. A then stays switched off
    // but keeps index 0, so moving B to index 2 puts C first among the visible rows.
    const struct {
        const char* change;
        std::function<void()> make;
        std::function<bool()> shown;
    } cases[] = {
        {"a child's size", [&] { list.find_child("A")->rect()->set_size_delta({100, 80}); },
         [&] { return std::abs(top_of(b) - (1000 - 80)) < 0.01f; }},
        {"the group's spacing",
         [&] {
             auto& group = *list.get_component<VerticalLayoutGroup>();
             group.spacing = 10;
             // Spacing is a plain field and writing it tells nobody, so without this call the
             // rebuild could take the tree for unchanged and skip it.
             group.changed();
         },
         [&] { return std::abs(top_of(b) - (1000 - 90)) < 0.01f; }},
        {"a child switched off", [&] { list.find_child("A")->set_active(false); },
         [&] { return std::abs(top_of(b) - 1000) < 0.01f; }},
        {"the order of the children", [&] { b.set_sibling_index(2); },
         [&] { return std::abs(top_of(*list.find_child("C")) - 1000) < 0.01f; }},
        {"a child moved by hand",
         [&] {
             // The group owns its children's positions, so the expected result is that the move is
             // undone: B has to be back where it was before.
             placed = b.rect()->anchored_position();
             b.rect()->set_anchored_position({300, 300});
         },
         [&] { return b.rect()->anchored_position() == placed; }},
        {"a text's size", [&] { label.get_component<Text>()->set_font_size(80); },
         [&] { return label.rect()->world_rect().h > 70; }},
        {"the tree's own size", [&] { list.rect()->set_size_delta({500, 600}); },
         [&] { return std::abs(top_of(*list.find_child("C")) - 600) < 0.01f; }},
    };
    for (const auto& c : cases) {
        // Lets the tree settle first, so that the rebuild after the change can only be due to that
        // change and not to one still pending.
        scene.frames();
        c.make();
        scene.frames();
        EXPECT_TRUE(c.shown()) << c.change;
    }
}
