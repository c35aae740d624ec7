// The squad screen's layout where it once went wrong: buttons over buttons, pop-ups off
// centre, the tactics board hiding the defence.
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "team/shop_panel.h"
#include "team/tactics_panel.h"
#include "match/match_panel.h"
#include "team_fixture.h"

namespace {

// Strict comparisons let rectangles share an edge: with a covering x 0 to 10 and b starting at 10,
// b.x < a.x + a.w reads 10 < 10 and the answer is false.
bool overlap(const tl::Rect& a, const tl::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

class LayoutTest : public TeamTest {
protected:
    void SetUp() override { start_past_welcome(); }
    // A missing path is recorded as a failure and gives an empty rectangle, so the test runs on
    // instead of dereferencing null.
    tl::Rect rect(const std::string& path) {
        tl::Object* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->rect()->world_rect() : tl::Rect{};
    }
    float mid_x() const { return rt->screen_size().x * 0.5f; }
};

TEST_F(LayoutTest, TheSideButtonsStandApart) {
    const char* names[4] = {"ShopButton", "BenchButton", "MatchButton", "ListButton"};
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) {
            // The inner loop starts one past a, so a pair is compared once and no button meets
            // itself: six pairs for four buttons.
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
    for (int stop : {0, 2, 3, 6}) {
        SCOPED_TRACE(stop);
        // The pointer stays down while the list is moved, because the panel snaps only after the
        // release.
        down(centre("Canvas/UIMain/TacticsPanel/Frame/Title"));
        // Stops lie 1/6 apart, so an offset of 0.03 is well inside the half-interval of about
        // 0.083: for stop 2 the list starts at about 0.363 and has to glide back to 0.333.
        scroll->set_horizontal_normalized_position(stop / 6.0f + 0.03f);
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
        // y grows upward, so this asks for the name's bottom edge at or above the board's top
        // edge.
        EXPECT_GE(name.y, board.y + board.h) << "slot " << slot;
    }
}

TEST_F(LayoutTest, TheMatchPanelsPowersStandUnderTheirBadges) {
    MatchPanel::instance->OpenCloseUI();
    seconds(0.6f);
    EXPECT_NEAR(centre("Canvas/UIMain/MatchPanel/Body/OurPower").x, centre("Canvas/UIMain/MatchPanel/Body/OurBadge").x, 1);
    EXPECT_NEAR(centre("Canvas/UIMain/MatchPanel/Body/EnemyPower").x, centre("Canvas/UIMain/MatchPanel/Body/TheirBadge").x,
                1);
    // Centres equally far from the middle add up to twice its x, such as 300 and 780 on a screen
    // 1080 wide.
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
    // Half a second falls inside the slide-out, when the flag has already flipped but the dim must
    // still be on.
    seconds(0.5f);
    EXPECT_FALSE(ShopPanel::instance->isOpen);
    EXPECT_TRUE(dim->enabled());
    seconds(0.6f);
    EXPECT_FALSE(dim->enabled());
    const tl::Rect closed = rect("Canvas/UIMain/ShopPanel");
    EXPECT_LE(closed.x + closed.w, 0);
}
