// The squad screen's layout where it once went wrong: buttons over buttons, pop-ups off
// centre, the tactics board hiding the defence.
#include <filesystem>

#include "platform/ui/image.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/scroll_rect.h"
#include "team/shop_panel.h"
#include "team/tactics_panel.h"
#include "match/match_panel.h"
#include "team/player_bar.h"
#include "team/player_select_ui.h"
#include "team_fixture.h"

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
// spanning x 0 to 100 and b starting at 100, `b.x < a.x + a.w` is 100 < 100, false.
bool overlap(const tl::Rect& a, const tl::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

class LayoutTest : public TeamTest {
protected:
    void SetUp() override { start_past_welcome(); }
    // The function returns a value, so it can't use ASSERT, which needs a void function. A missing
    // path is recorded as a failure and a default Rect goes back, letting the test run on instead
    // of dereferencing null.
    tl::Rect rect(const std::string& path) {
        tl::Object* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->rect()->world_rect() : tl::Rect{};
    }
    float mid_x() const { return rt->screen_size().x * 0.5f; }
};

TEST_F(LayoutTest, TheSideButtonsStandApart) {
    const char* names[4] = {"ShopButton", "BenchButton", "MatchButton", "ListButton"};
    // Starting b at a + 1 checks each pair once and no button against itself: six pairs for the
    // four names.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            const std::string pa = std::string("Canvas/UIMain/SidePanelsParent/") + names[a];
            const std::string pb = std::string("Canvas/UIMain/SidePanelsParent/") + names[b];
            EXPECT_FALSE(overlap(rect(pa), rect(pb))) << names[a] << " and " << names[b];
        }
}

TEST_F(LayoutTest, TheTacticsBoardCentresTheChosenTileAndLeavesTheDefenceInView) {
    TacticsPanel::instance->OpenCloseUI();
    seconds(1.05f);
    auto* scroll = find("Canvas/UIMain/TacticsPanel/Frame/Scroll")->get_component<tl::ScrollRect>();
    tl::Object& items = scroll->content->object();
    // Both ends of the list are tried as well as inner stops, since the first and last tiles must
    // also be able to reach the middle.
    for (int stop : {0, 2, 3, 6}) {
        SCOPED_TRACE(stop);
        // The pointer is held while the list is moved, because the panel snaps only after the
        // release.
        down(centre("Canvas/UIMain/TacticsPanel/Frame/Title"));
        // Stops lie 1/6 apart and each draws the list in from 1/12 (about 0.083) either side, so
        // an offset of 0.03 leaves the list off centre but still nearest the intended stop. Stop 2
        // is set to about 0.363, inside its range of 0.25 to 0.417.
        scroll->set_horizontal_normalized_position(stop / 6.0f + 0.03f);
        // One frame under the held pointer lets the panel note the new position before the release
        // starts the glide.
        frames(1);
        up();
        seconds(2);
        EXPECT_NEAR(centre(*items.child(stop)).x, mid_x(), 1.5f);
    }
    // The names on the four defenders' cards lie above the open board.
    const tl::Rect board = rect("Canvas/UIMain/TacticsPanel");
    for (int slot = 1; slot <= 4; ++slot) {
        tl::Object* card = find("Canvas/UIMain/Field/Positions/Slot[" + std::to_string(slot) + "]/Card");
        ASSERT_NE(card, nullptr);
        const tl::Rect name = card->child(0)->rect()->world_rect();
        // World y grows upward, so this compares the name's lower edge with the board's top edge.
        EXPECT_GE(name.y, board.y + board.h) << "slot " << slot;
    }
}

TEST_F(LayoutTest, TheMatchPanelsPowersStandUnderTheirBadges) {
    MatchPanel::instance->OpenCloseUI();
    seconds(0.6f);
    EXPECT_NEAR(centre("Canvas/UIMain/MatchPanel/Body/OurPower").x, centre("Canvas/UIMain/MatchPanel/Body/OurBadge").x, 1);
    EXPECT_NEAR(centre("Canvas/UIMain/MatchPanel/Body/EnemyPower").x, centre("Canvas/UIMain/MatchPanel/Body/TheirBadge").x,
                1);
    // Two centres mirrored about the middle add up to twice its x: on a screen 1080 wide, 1080.
    EXPECT_NEAR(centre("Canvas/UIMain/MatchPanel/Body/OurPower").x + centre("Canvas/UIMain/MatchPanel/Body/EnemyPower").x,
                2 * mid_x(), 1);
}

TEST_F(LayoutTest, TheClubPanelOpensCentredOverADimThatOutlastsItsSlideOut) {
    tl::Image* dim = find("Canvas/UIMain/ClubBackdrop")->get_component<tl::Image>();
    EXPECT_FALSE(dim->enabled());
    ShopPanel::instance->OpenCloseUI();
    frames(1);
    EXPECT_TRUE(dim->enabled());
    seconds(1.05f);
    EXPECT_NEAR(centre("Canvas/UIMain/ShopPanel").x, mid_x(), 1);
    // A tap on the dim closes the panel; the dim stays until it has slid away.
    tap({mid_x(), 60});
    // Half a second falls within the slide out: the flag has already flipped while the dim is
    // still on. The further 0.6 s below takes it past the end.
    seconds(0.5f);
    EXPECT_FALSE(ShopPanel::instance->isOpen);
    EXPECT_TRUE(dim->enabled());
    seconds(0.6f);
    EXPECT_FALSE(dim->enabled());
    const tl::Rect closed = rect("Canvas/UIMain/ShopPanel");
    // The closed panel waits to the left, its right edge at or beyond x = 0.
    EXPECT_LE(closed.x + closed.w, 0);
}

// Screens wider than 9:16 and taller ones: every closed panel waits wholly off the screen,
// and every card, button and row takes its tap, on the squad screen, in training and in
// the match.
TEST_F(TeamTest, OnWiderAndTallerScreensNoPanelCoversThePitchAndEveryCardTakesItsTap) {
    // Half a pixel of slack on each side absorbs rounding in the scaled layout. The lambdas reach
    // `rt` through the fixture at each call, so they stay valid when the loop replaces the
    // runtime.
    const auto on_screen = [&](const tl::Rect& r) {
        const tl::Vec2 s = rt->screen_size();
        return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= s.x + 0.5f && r.y + r.h <= s.y + 0.5f;
    };
    // Being past any one edge is enough, and touching it counts as off, so a panel resting exactly
    // against the border passes.
    const auto off_screen = [&](const tl::Rect& r) {
        const tl::Vec2 s = rt->screen_size();
        return r.x + r.w <= 0 || r.y + r.h <= 0 || r.x >= s.x || r.y >= s.y;
    };
    // What a tap at a point (top-left pixels) lands on.
    const auto top_at = [&](tl::Vec2 p) -> tl::Object* {
        tl::Graphic* g = rt->engine().find_system<tl::PointerRouter>()->raycast(rt->input().to_screen(p));
        return g ? &g->object() : nullptr;
    };
    // The hit may be a graphic nested in the object, such as a label on a button, so descendants
    // count. Anything else lying over the centre makes this false, as does hitting nothing.
    const auto lands_on = [&](const tl::Object& o) {
        const tl::Object* hit = top_at(centre(o));
        return hit && (hit == &o || hit->is_child_of(o));
    };
    // Width over height is 0.75, 0.625 and about 0.46, against 0.5625 for 9:16.
    for (const tl::Vec2 size : {tl::Vec2{1440, 1920}, tl::Vec2{1200, 1920}, tl::Vec2{1080, 2340}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        // The runtime is torn down before its data files are deleted. With the directory emptied,
        // each size begins as a first run, so the tutorial is there to step through.
        rt.reset();
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        start_on_screen(size);
        // Stops on the last page, which a tap then dismisses: with four children, at state 3. The
        // loop relies on each call advancing tutorialState.
        TutorialPanel& tutorial = *TutorialPanel::instance;
        while (tutorial.tutorialState + 1 < tutorial.object().child_count()) tutorial.ChangeTutorialState();
        frames(1);
        tap(size * 0.5f);
        seconds(1.5f);
        // Asks the static instance again, since the reference taken above must not be used once
        // the panel is gone.
        ASSERT_FALSE(TutorialPanel::instance);

        // The squad screen.
        for (const char* panel : {"CardPanel", "BenchPanel", "ShopPanel", "TacticsPanel", "TrainingPanel"})
            EXPECT_TRUE(off_screen(find(std::string("Canvas/UIMain/") + panel)->rect()->world_rect())) << panel;
        for (int i = 0; i < 11; ++i) {
            ASSERT_NE(card_on(i), nullptr);
            EXPECT_TRUE(lands_on(card_on(i)->object())) << "the card on slot " << i;
        }
        for (const char* button : {"ShopButton", "BenchButton", "MatchButton", "ListButton"})
            EXPECT_TRUE(lands_on(*find(std::string("Canvas/UIMain/SidePanelsParent/") + button))) << button;

        // Training: his card, TRAIN, the field for the effort, the buttons and the list's rows.
        tap(centre_of(*card_on(5)));
        seconds(1);
        ASSERT_TRUE(popup().isOpen);
        tap(centre("Canvas/UIMain/TrainingCard/Train"));
        seconds(2);
        ASSERT_TRUE(Player::instance->currentlyTraining);
        // top_at takes pixels from the top left, so this point is 60% of the way down: y = 1152 on
        // a screen 1920 high.
        const tl::Object* field = top_at({size.x * 0.5f, size.y * 0.6f});
        EXPECT_TRUE(field && field->name() == "InputPanel") << "the field takes the press";
        for (const char* button : {"Previous", "Next", "Exit", "Players"}) {
            tl::Object& b = *find(std::string("Canvas/TrainingScreen/") + button);
            EXPECT_TRUE(on_screen(b.rect()->world_rect())) << button;
            EXPECT_TRUE(lands_on(b)) << button;
        }
        tap(centre("Canvas/TrainingScreen/Players"));
        seconds(0.7f);
        const tl::Rect list = find("Canvas/PlayerSelectUI/ListBackdrop/List")->rect()->world_rect();
        EXPECT_TRUE(on_screen(list));
        int rows = 0;
        for (const auto& bar : PlayerSelectUI::instance->barsInPanel) {
            const tl::Rect r = bar->object().rect()->world_rect();
            // Skips rows whose lower edge is less than 300 above the list's own, as well as those
            // scrolled out beneath it; their centres need not be open to a tap.
            if (r.y < list.y + 300) continue;  // below the list's fold
            ++rows;
            EXPECT_TRUE(lands_on(bar->object())) << bar->savedData->cardName;
        }
        // Guards the loop above, which would pass without testing anything if it skipped every
        // row.
        EXPECT_GT(rows, 3);
        tap(centre("Canvas/PlayerSelectUI/ListBackdrop/List/Close"));
        seconds(0.7f);

        // The match: its board, chest and gauges on the screen.
        LevelManager::instance->SaveData();
        rt->engine().load_scene(1);
        frames(3);
        tl::Object& hud = *find("Canvas/Hud");
        // Looks at the HUD's direct children only, and passes over the inactive ones, which aren't
        // on show.
        for (tl::Object* part : hud.children()) {
            if (part->active_self()) {
                EXPECT_TRUE(on_screen(part->rect()->world_rect())) << part->name();
            }
        }
        // Whatever quitting saves is wiped at the start of the next size, so no pass inherits
        // another's records.
        quit();
    }
}
