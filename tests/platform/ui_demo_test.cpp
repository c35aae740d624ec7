// The UI showcase screen, driven like a player would: a tap on PLAY, a drag of the squad.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo/demo_scenes.h"
#include "demo/ui_demo.h"
#include "platform/app/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

using namespace tl;

// Plays one session through a single Runtime, so each step starts from the state the last one
// left. Two seconds of stepping let the prompt type itself out, then a press and a release, each
// followed by a frame, make the tap on PLAY. The 1350 coins left by that tap are checked again
// after the drag, which shows that the drag paid nothing.
TEST(UiDemoScreen, PlayAddsCoinsAndTheSquadScrolls) {
    Runtime rt({});
    register_demos(rt);
    rt.engine().load_scene_now(kUiDemoScene);
    rt.step_seconds(2);
    auto* demo = rt.engine().find_path("Canvas")->get_component<UiDemo>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->promptText->text().find("Do you want to buy"), 0u) << "typed out by now";

    const Rect play = rt.engine().find_path("Canvas/Play")->rect()->world_rect();
    const Vec2 tap = rt.input().to_top_left(play.center());
    rt.input().feed_pointer_down(tap);
    rt.step_frame();
    rt.input().feed_pointer_up();
    rt.step_frame();
    EXPECT_EQ(demo->coins, 1350);
    EXPECT_EQ(demo->coinText->text(), "1,350");
    EXPECT_TRUE(rt.engine().find_path("Canvas/Toast")->active_self());
    rt.step_seconds(0.6f);
    EXPECT_NEAR(demo->powerFill->fill_amount(), 660.0f / 1100.0f, 1e-4f);

    auto* scroll = rt.engine().find_path("Canvas/Squad/View")->get_component<ScrollRect>();
    EXPECT_NEAR(scroll->vertical_normalized_position(), 1, 1e-4f);
    rt.input().feed_pointer_down({540, 1200});
    rt.step_frame();
    // Twelve moves of 40 pixels take the pointer from y = 1200 up to 720, one frame per move.
    // Dragging up pulls later rows into view, so the normalized position falls from 1, the top of
    // the list, towards 0.
    for (int i = 1; i <= 12; ++i) {
        rt.input().feed_pointer_move({540, 1200.0f - 40.0f * i});
        rt.step_frame();
    }
    rt.input().feed_pointer_up();
    rt.step_seconds(1.5f);
    EXPECT_LT(scroll->vertical_normalized_position(), 0.8f) << "scrolled down the list";
    EXPECT_EQ(demo->coins, 1350) << "the drag started on a row, not a button that pays";

    const auto shot = std::filesystem::path(::testing::TempDir()) / "ui_demo.png";
    EXPECT_TRUE(rt.screenshot(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 20000u);
}
