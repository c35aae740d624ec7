// Pointer routing: the topmost pointer target takes the pointer, events bubble to the
// nearest handler of their kind, blockers swallow, drags go to scroll views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

using namespace tl;

namespace {

// Buttons at the top left of a 1080 × 1920 screen, each 200 × 200.
Button& add_button(Object& parent, const char* name, Vec2 top_left, std::vector<std::string>& clicks) {
    Object& o = create_ui_object(parent, name);
    // The anchor is the parent's top-left corner and y grows upwards, so a top-left y is negated.
    // {400, 0} gives a button covering x 400 to 600 and y 0 to 200 from the top.
    o.rect()->place({0, 1}, {top_left.x, -top_left.y}, {200, 200});
    o.add_component<Image>();
    auto& b = o.add_component<Button>();
    // The callback keeps a reference to the log and the bare name pointer, so the vector has to
    // outlive the scene. The tests here declare it before the scene and pass string literals as
    // names.
    b.add_on_click([&clicks, name] { clicks.push_back(name); });
    return b;
}

// Covers the whole parent with an image of zero alpha. Siblings created later lie on top, so it
// only blocks what was added to the parent before it.
Image& add_blocker(Object& parent, const char* name) {
    Object& o = create_ui_object(parent, name);
    o.rect()->stretch();
    auto& img = o.add_component<Image>();
    img.set_color(Color(0, 0, 0, 0));
    return img;
}

// Writes the target's name to a log that starts as null, so the log has to be set before the first
// press arrives.
struct Down : ComponentT<Down>, PointerHandler {
    std::vector<std::string>* log = nullptr;
    // Asking for presses alone leaves enter and exit events to bubble past this object to a
    // handler further up.
    uint32_t pointer_events() const override { return static_cast<uint32_t>(PointerEventType::Down); }
    void on_pointer_down(PointerEvent& e) override { log->push_back("down " + e.target->name()); }
};

}  // namespace

TEST(UiPointer, BlockersSwallowEverythingUntilTheyStopBeingPointerTargets) {
    std::vector<std::string> clicks;
    test::UiScene scene([&](Engine&, Object& canvas) {
        add_button(canvas, "Play", {0, 0}, clicks);
        add_blocker(canvas, "Blocker");
    });
    auto& blocker = *scene.find("Canvas/Blocker").get_component<Image>();
    scene.tap(100, 100);
    EXPECT_TRUE(clicks.empty()) << "a transparent pointer target still swallows";
    // The image stays enabled here, so this flag alone lets the tap through to the button below.
    blocker.set_pointer_target(false);
    scene.tap(100, 100);
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    // Being a pointer target is restored first, so that the next tap depends on the disabled
    // component alone.
    blocker.set_pointer_target(true);
    blocker.set_enabled(false);
    scene.tap(100, 100);
    // The log is not cleared between taps: one entry comes from the second tap and one from the
    // third.
    EXPECT_EQ(clicks.size(), 2u) << "a disabled graphic takes no pointer";
}

TEST(UiPointer, ANonInteractableButtonSwallowsThePressButNeverClicks) {
    std::vector<std::string> clicks;
    test::UiScene scene([&](Engine&, Object& canvas) {
        add_button(canvas, "Below", {0, 0}, clicks);
        // Both buttons fill the same rectangle, and the later sibling is the topmost. A click
        // logged as Below would mean that the press fell through the non-interactable button.
        add_button(canvas, "Above", {0, 0}, clicks).set_interactable(false);
    });
    auto& above = *scene.find("Canvas/Above").get_component<Button>();
    scene.tap(50, 50);
    EXPECT_TRUE(clicks.empty());
    above.set_interactable(true);
    scene.tap(50, 50);
    EXPECT_EQ(clicks, std::vector<std::string>{"Above"}) << "the topmost takes it";
}

TEST(UiPointer, ClicksNeedPressAndReleaseOnTheSameButtonAndBubbleFromChildren) {
    std::vector<std::string> clicks;
    test::UiScene scene([&](Engine&, Object& canvas) {
        Button& b = add_button(canvas, "Shop", {0, 0}, clicks);
        // An icon and a label on the button: the icon is a pointer target, the label not.
        Object& icon = create_ui_object(b.object(), "Icon");
        // Centred on the 200 × 200 button, the icon covers 60 to 140 on both axes. A tap at (100,
        // 100) therefore hits the icon and has to bubble up to the button, while (20, 20) hits the
        // button's own image.
        icon.rect()->place({0.5f, 0.5f}, {0, 0}, {80, 80});
        icon.add_component<Image>();
        Object& label = create_ui_object(b.object(), "Label");
        label.rect()->stretch();
        label.add_component<Text>().set_text("Shop");
        add_button(canvas, "Other", {400, 0}, clicks);
    });
    scene.tap(100, 100);  // on the icon
    EXPECT_EQ(clicks, std::vector<std::string>{"Shop"});
    // Emptied so that the next check sees only what the slide between the buttons produces.
    clicks.clear();
    scene.down(20, 20);
    scene.move(500, 100);  // slides onto the other button
    scene.up();
    EXPECT_TRUE(clicks.empty()) << "released elsewhere";
    scene.down(20, 20);
    scene.move(60, 60);
    scene.up();
    EXPECT_EQ(clicks, std::vector<std::string>{"Shop"}) << "moving inside the button still clicks";
}

TEST(UiPointer, PressedTintShowsOnlyWhileHeldInside) {
    std::vector<std::string> clicks;
    test::UiScene scene([&](Engine&, Object& canvas) { add_button(canvas, "B", {0, 0}, clicks); });
    auto& b = *scene.find("Canvas/B").get_component<Button>();
    EXPECT_EQ(b.tint(), b.normal_tint);
    scene.down(50, 50);
    EXPECT_EQ(b.tint(), b.pressed_tint);
    scene.move(600, 600);
    EXPECT_EQ(b.tint(), b.normal_tint) << "dragged off";
    // The press is ended before the button is switched off, so the last check reads the disabled
    // tint with no pointer held.
    scene.up();
    b.set_interactable(false);
    EXPECT_EQ(b.tint(), b.disabled_tint);
}

TEST(UiPointer, EventsGoToTheNearestHandlerOfTheirKindAndEntersAreTracked) {
    std::vector<std::string> log;
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& area = create_ui_object(canvas, "Area");
        // The area spans 500 × 500 and the card its top-left 200 × 200, so (100, 100) is on both,
        // (300, 300) on the area alone and (800, 800) on neither.
        area.rect()->place({0, 1}, {0, 0}, {500, 500});
        area.add_component<Image>();
        auto& trigger = area.add_component<EventTrigger>();
        trigger.add(PointerEventType::Enter, [&log](PointerEvent& e) { log.push_back("enter " + e.target->name()); });
        trigger.add(PointerEventType::Exit, [&log](PointerEvent& e) { log.push_back("exit " + e.target->name()); });
        Object& card = create_ui_object(area, "Card");
        card.rect()->place({0, 1}, {0, 0}, {200, 200});
        card.add_component<Image>();
        card.add_component<Down>().log = &log;
    });
    scene.down(100, 100);
    scene.move(300, 300);
    scene.move(800, 800);
    scene.up();
    // The enter comes before the press and names the area, since the card handles only presses.
    // Moving from the card to bare area logs nothing, because the pointer is still inside the
    // area. The release outside adds nothing either.
    EXPECT_EQ(log, (std::vector<std::string>{"enter Area", "down Card", "exit Area"}));
}

TEST(UiPointer, DragsScrollTheListAndCancelTheButtonTheyStartedOn) {
    std::vector<std::string> clicks;
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& view = create_ui_object(canvas, "View");
        view.rect()->place({0, 1}, {0, 0}, {600, 1000});
        view.add_component<Image>();
        view.add_component<RectMask>();
        Object& content = create_ui_object(view, "Content");
        // The content is 3000 high in a view of 1000, which leaves 2000 pixels to scroll.
        content.rect()->place({0, 1}, {0, 0}, {600, 3000});
        auto& scroll = view.add_component<ScrollRect>();
        scroll.content = content.rect();
        scroll.horizontal = false;
        add_button(content, "Row", {0, 0}, clicks);
    });
    auto& scroll = *scene.find("Canvas/View").get_component<ScrollRect>();
    RectTransform& content = *scene.find("Canvas/View/Content").rect();
    EXPECT_NEAR(scroll.vertical_normalized_position(), 1.0f, 1e-4f) << "starts at the top";
    scene.drag({100, 500}, {100, 100}, 10);
    EXPECT_TRUE(clicks.empty());
    // The finger travels 400 pixels up, and a positive y moves the content up. The bound of 350
    // leaves room for a part of the travel that does not scroll.
    EXPECT_GT(content.anchored_position().y, 350) << "the content follows the finger up";
    const float after_release = content.anchored_position().y;
    scene.frames(5);
    EXPECT_GT(content.anchored_position().y, after_release) << "glides on";
    scene.frames(300);
    const float rest = content.anchored_position().y;
    scene.frames(10);
    // The comparison is exact, so the glide has to end completely and not merely become too slow
    // to notice.
    EXPECT_EQ(content.anchored_position().y, rest) << "and comes to rest";

    // A tap that does not travel the drag threshold is a click.
    scroll.set_vertical_normalized_position(1);
    // With the list back at the top, the row lies under (100, 100) again. The move of 5 and 4
    // pixels is about 6.4 in all.
    scene.down(100, 100);
    scene.move(105, 104);
    scene.up();
    EXPECT_EQ(clicks, std::vector<std::string>{"Row"});
}

TEST(UiPointer, ScrollPositionsReadAndSetAndSwitchedOffScrollingHoldsStill) {
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& view = create_ui_object(canvas, "Hand");
        view.rect()->place({0, 0}, {0, 0}, {1000, 300});
        view.add_component<Image>();
        Object& content = create_ui_object(view, "Content");
        // The width starts at zero because the size fitter sets it from the row's preferred width.
        content.rect()->place({0, 0.5f}, {0, 0}, {0, 300});
        auto& row = content.add_component<HorizontalLayoutGroup>();
        row.spacing = 20;
        content.add_component<ContentSizeFitter>().horizontal_fit = ContentSizeFitter::Fit::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            Object& card = create_ui_object(content, "Card");
            card.rect()->set_size_delta({180, 260});
            card.add_component<Image>();
        }
        auto& scroll = view.add_component<ScrollRect>();
        scroll.content = content.rect();
        scroll.vertical = false;
        // Without inertia the content does not glide after a release, so positions can be compared
        // with the finger's travel.
        scroll.inertia = false;
    });
    auto& scroll = *scene.find("Canvas/Hand").get_component<ScrollRect>();
    RectTransform& content = *scene.find("Canvas/Hand/Content").rect();
    // 10 cards of 180 with 9 gaps of 20: 1980 wide, 980 hidden.
    EXPECT_NEAR(content.size().x, 1980, 0.01f);
    EXPECT_NEAR(scroll.horizontal_normalized_position(), 0, 1e-4f);
    scroll.set_horizontal_normalized_position(0.5f);
    // Half of the 980 hidden pixels puts the content's left edge at -490.
    EXPECT_NEAR(content.world_rect().x, -490, 0.01f);
    EXPECT_NEAR(scroll.horizontal_normalized_position(), 0.5f, 1e-4f);

    // The view is 300 high at the bottom of a 1920 screen, so this is its middle, at 1770 from the
    // top.
    const float y = 1920 - 150;
    scene.drag({800, y}, {400, y}, 8, false);
    const float moved = scroll.horizontal_normalized_position();
    // Moving 400 pixels left adds 400 / 980, or about 0.408, giving about 0.908. The tolerance of
    // 0.01 is just under 10 pixels.
    EXPECT_NEAR(moved, 0.5f + 400.0f / 980.0f, 0.01f);
    // Switched off in the middle of the drag: the rest of it changes nothing.
    scroll.horizontal = false;
    // Another 300 pixels to the left would carry the content to its end if scrolling were still
    // on.
    scene.move(100, y);
    EXPECT_NEAR(scroll.horizontal_normalized_position(), moved, 1e-4f);
    scene.up();
    // The axis is switched on again so that only the disabled component can stop the next drag.
    scroll.horizontal = true;
    scroll.set_enabled(false);
    scene.drag({800, y}, {300, y}, 8);
    EXPECT_NEAR(scroll.horizontal_normalized_position(), moved, 1e-4f) << "a disabled scroll view ignores drags";
    nlohmann::json j;
    scroll.dump_fields(j);
    EXPECT_NEAR(j["horizontalNormalizedPosition"].get<float>(), moved, 1e-4f);
}

TEST(UiPointer, DraggedPastTheEdgeTheContentSpringsBack) {
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& view = create_ui_object(canvas, "View");
        view.rect()->place({0, 1}, {0, 0}, {600, 1000});
        view.add_component<Image>();
        Object& content = create_ui_object(view, "Content");
        content.rect()->place({0, 1}, {0, 0}, {600, 2000});
        view.add_component<ScrollRect>().content = content.rect();
    });
    RectTransform& content = *scene.find("Canvas/View/Content").rect();
    // The content already rests at its top, so pulling down 600 pixels moves it past the edge. The
    // pointer stays held to measure the pull before the spring acts on release.
    scene.drag({300, 200}, {300, 800}, 10, false);
    // Content pulled down has a negative y, so the sign is turned to give a positive distance.
    const float pulled = -content.anchored_position().y;
    EXPECT_GT(pulled, 50) << "follows past the top edge";
    EXPECT_LT(pulled, 600) << "but less than the finger";
    scene.up();
    scene.frames(60);
    EXPECT_NEAR(content.anchored_position().y, 0, 0.5f) << "back at the top";
}
