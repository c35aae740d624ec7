// The hand: its order, its slide with the pitch, and where it starts.
#include "core/transition_input_blocker.h"
#include "settings/ui_scaler.h"
#include "team/side_panels_parent.h"
#include "team_fixture.h"

namespace {

// The hand's cards as "roster index" in display order.
std::vector<int> hand_order() {
    std::vector<int> out;
    for (auto& c : CardPanel::instance->cardsInContent) out.push_back(c->cardData->indexInManager);
    return out;
}

bool blocked() { return TransitionInputBlocker::instance->blockImage().pointer_target(); }

}  // namespace

TEST_F(TeamTest, HandSortsByPositionThenRatingAndKeepsTiesInTheirOrder) {
    // Def 70, Atk 60, Atk 80, GK 50, Mid 75, and two more attackers rated 60.
    start_with([](Roster& r) {
        const int ratings[][2] = {{1, 70}, {9, 60}, {10, 80}, {0, 50}, {5, 75}, {11, 60}, {12, 60}};
        for (const auto& [i, overall] : ratings) {
            r[static_cast<size_t>(i)]->isOwnedByPlayer = true;
            r[static_cast<size_t>(i)]->lastPosIndex = -1;
            r[static_cast<size_t>(i)]->overall = overall;
        }
    });
    // Atk 80, the three Atk 60 in the order they joined the hand, Mid 75, Def 70, GK 50.
    EXPECT_EQ(hand_order(), (std::vector<int>{10, 9, 11, 12, 5, 1, 0}));
    // The layout follows at once: left to right in list order.
    auto& cards = hand().cardsInContent;
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->object().sibling_index(), static_cast<int>(i));
        if (i > 0) {
            EXPECT_GT(cards[i]->object().position().x, cards[i - 1]->object().position().x);
        }
    }

    // Ties keep the order they had before the sort, whatever it was.
    std::reverse(cards.begin(), cards.end());
    hand().SortList(true);
    EXPECT_EQ(hand_order(), (std::vector<int>{10, 12, 11, 9, 5, 1, 0}));
}

TEST_F(TeamTest, OpeningTheHandRaisesThePitchBottomByExactlyTheHandsHeight) {
    start_past_welcome();
    CardPanel& h = hand();
    const float top = h.top;
    ASSERT_GT(top, 0);
    tl::RectTransform& field = *h.fieldRect;
    const float field_bottom = field.world_rect().y;
    EXPECT_EQ(h.rectTransform->offset_min(), tl::Vec2(0, -top));

    tap(centre("Canvas/UIMain/SidePanelsParent/BenchButton"));
    EXPECT_TRUE(h.isOpen) << "the flag flips as the slide starts";
    EXPECT_TRUE(blocked());
    seconds(0.5f);
    EXPECT_EQ(h.rectTransform->offset_min(), tl::Vec2(0, 0));
    EXPECT_EQ(h.rectTransform->offset_max(), tl::Vec2(0, 0));
    EXPECT_EQ(field.offset_min().y, top);
    EXPECT_FLOAT_EQ(field.world_rect().y, field_bottom + top);
    EXPECT_FALSE(blocked());

    h.OpenCloseUI();
    seconds(0.55f);
    EXPECT_FALSE(h.isOpen);
    EXPECT_EQ(h.rectTransform->offset_min(), tl::Vec2(0, -top));
    EXPECT_EQ(field.offset_min().y, 0);
    EXPECT_FLOAT_EQ(field.world_rect().y, field_bottom);
}

TEST_F(TeamTest, SecondToggleMidSlideTurnsBackFromWhereTheHandStands) {
    start_past_welcome();
    CardPanel& h = hand();
    const float top = h.top;
    h.OpenCloseUI();
    seconds(0.25f);
    const float panel_y = h.rectTransform->offset_min().y;
    const float field_y = h.fieldRect->offset_min().y;
    ASSERT_GT(panel_y, -top);
    ASSERT_LT(panel_y, 0);

    h.OpenCloseUI();
    frames(1);
    EXPECT_NEAR(h.rectTransform->offset_min().y, panel_y, 5.0f) << "no jump";
    EXPECT_NEAR(h.fieldRect->offset_min().y, field_y, 5.0f);
    EXPECT_LT(h.rectTransform->offset_min().y, panel_y) << "already on its way back down";
    // The first slide would have ended by now; its end must not lift the blocker.
    seconds(0.35f);
    EXPECT_TRUE(blocked());
    seconds(0.2f);
    EXPECT_FALSE(blocked());
    EXPECT_EQ(h.rectTransform->offset_min(), tl::Vec2(0, -top));
    EXPECT_EQ(h.fieldRect->offset_min().y, 0);
}

namespace {

struct Screen {
    const char* name;
    tl::Vec2 size;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class HandStartTest : public TeamTest, public ::testing::WithParamInterface<Screen> {};

}  // namespace

TEST_P(HandStartTest, HandStartsOnePanelHeightBelowItsPlaceMeasuredOnTheCanvas) {
    start_on_screen(GetParam().size);
    const SidePanelsParent& side = *SidePanelsParent::instance;
    const tl::Vec2 canvas = UIScaler::instance->object().rect()->size();
    EXPECT_EQ(side.canvasWidth, canvas.x);
    EXPECT_EQ(side.canvasHeight, canvas.y);
    EXPECT_FLOAT_EQ(hand().top, canvas.y * hand().panelHeight);
    EXPECT_EQ(hand().rectTransform->offset_min(), tl::Vec2(0, -hand().top));
    EXPECT_EQ(hand().rectTransform->offset_max(), tl::Vec2(0, -hand().top));
    // Closed, the hand lies just below the screen's bottom edge.
    const tl::Rect r = hand().rectTransform->world_rect();
    EXPECT_NEAR(r.y + r.h, 0, 0.01f);
}

// The phone's own size, and a taller one whose canvas is scaled to another reference.
INSTANTIATE_TEST_SUITE_P(Screens, HandStartTest,
                         ::testing::Values(Screen{"Phone", {1080, 1920}}, Screen{"TallPhone", {1080, 2160}}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

TEST_F(TeamTest, BenchHintShowsOnlyWhileTheBenchIsEmpty) {
    start_past_welcome();
    tl::Object& hint = *find("Canvas/UIMain/CardPanel/Frame/Scroll/Hint");
    EXPECT_TRUE(hint.active_self()) << "the first run's bench is empty";
    open_hand();
    Card& card = *card_on(6);
    drag_card(centre_of(card), centre("Canvas/UIMain/CardPanel/Frame/Scroll"));
    seconds(0.6f);
    ASSERT_TRUE(in_hand(card));
    EXPECT_FALSE(hint.active_self()) << "hidden behind a card";
    drag_card(centre_of(card), centre(slot_path(6)));
    seconds(0.6f);
    ASSERT_EQ(card_on(6), &card);
    EXPECT_TRUE(hint.active_self());
}
