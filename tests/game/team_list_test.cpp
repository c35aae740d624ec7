// The player list: its four orders and its locked rows.
#include <cmath>

#include "team/player_bar.h"
#include "team/player_select_ui.h"
#include "team_fixture.h"

namespace {

PlayerSelectUI& list() { return *PlayerSelectUI::instance; }

// The rows as "roster index" in display order, checking that the scene and the records
// agree with the list.
std::vector<int> row_order() {
    std::vector<int> out;
    auto& bars = list().barsInPanel;
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i]->object().sibling_index(), static_cast<int>(i));
        EXPECT_EQ(bars[i]->savedData->indexInSelectUI, static_cast<int>(i));
        out.push_back(bars[i]->savedData->indexInManager);
    }
    return out;
}

std::vector<int> first(const std::vector<int>& v, size_t n) { return {v.begin(), v.begin() + static_cast<long>(n)}; }

tl::Text& row_text(PlayerBar& bar, int part) { return *bar.object().child(0)->child(part)->get_component<tl::Text>(); }

}  // namespace

TEST_F(TeamTest, ListByRatingKeepsEqualRatingsInTheirPreviousOrder) {
    start_past_welcome();
    // Teo Valcarce (1) and Jonah Pelletta (2) share 65; everyone else is rated lower.
    const int ratings[11] = {40, 65, 65, 20, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i) record(i).overall = ratings[i];
    list().UpdatePanel();  // by position, as at the start: defenders in roster order
    list().SortList(2);
    EXPECT_EQ(first(row_order(), 4), (std::vector<int>{1, 2, 0, 3}));
    list().SortList(1);  // by name: Jonah before Teo
    list().SortList(2);
    EXPECT_EQ(first(row_order(), 4), (std::vector<int>{2, 1, 0, 3}));
}

TEST_F(TeamTest, ListByExperienceComparesTheShareOfTheBarFilled) {
    start_past_welcome();
    record(5).currentExp = 9;  // 9/10
    record(6).currentExp = 5;  // 5/50
    record(6).maxExp = 50;
    record(7).currentExp = 40;  // 40/100
    record(7).maxExp = 100;
    list().UpdatePanel();
    list().SortList(3);
    EXPECT_EQ(first(row_order(), 3), (std::vector<int>{5, 7, 6}));
    EXPECT_EQ(row_text(*list().barsInPanel[0], 4).text(), "9/10");
}

TEST_F(TeamTest, LockedRowsComeLastInEveryOrderAndShowQuestionMarks) {
    start_past_welcome();
    // Ayo Kestrel, not owned: first by name, rating and experience, an attacker.
    CardData& stranger = record(13);
    stranger.overall = 99;
    stranger.currentExp = 9;
    list().AddToPanel(roster()[13]);
    PlayerBar& locked = *list().barsInPanel.back();
    EXPECT_TRUE(locked.isLocked);
    for (int part : {2, 3, 4}) EXPECT_EQ(row_text(locked, part).text(), "?") << part;
    EXPECT_TRUE(locked.object().child(1)->active_self()) << "the lock shows";
    EXPECT_FALSE(list().barsInPanel[0]->object().child(1)->active_self());
    for (int mode = 0; mode < 4; ++mode) {
        list().SortList(mode);
        EXPECT_EQ(row_order().back(), 13) << "mode " << mode;
    }
}

TEST_F(TeamTest, ListSortOutsideTheFourModesChangesNothingAndIsRemembered) {
    start_past_welcome();
    for (int i = 0; i < 11; ++i) record(i).overall = 10 + i;
    list().UpdatePanel();
    list().SortList(2);
    const std::vector<int> by_rating = row_order();
    EXPECT_EQ(by_rating.front(), 10);
    list().SortList(7);
    EXPECT_EQ(row_order(), by_rating);
    // Ratings turned round: a refresh sorts by the remembered mode, which orders nothing.
    for (int i = 0; i < 11; ++i) record(i).overall = 30 - i;
    list().UpdatePanel();
    EXPECT_EQ(row_order(), by_rating);
    EXPECT_EQ(row_text(*list().barsInPanel[0], 3).text(), "20") << "the rows are refilled all the same";
    list().SortList(2);
    EXPECT_EQ(row_order().front(), 0);
}

TEST_F(TeamTest, PlayerListOpensScrolledToTheTopAndClosesAgain) {
    start_with_full_hand();  // 26 rows: more than the list shows at once
    tl::Object& box = *find("Canvas/PlayerSelectUI/ListBackdrop/List");
    tl::ScrollRect& scroll = *box.child(1)->get_component<tl::ScrollRect>();
    EXPECT_EQ(box.local_scale(), tl::Vec3(0));
    EXPECT_FALSE(scroll.enabled());
    // The list button slides the club panel in; its players button opens the list.
    tap(centre("Canvas/UIMain/SidePanelsParent/ListButton"));
    seconds(1.05f);
    tap(centre("Canvas/UIMain/ShopPanel/Frame/Players"));
    EXPECT_TRUE(list().open());
    EXPECT_TRUE(scroll.enabled());
    scroll.set_vertical_normalized_position(0);
    seconds(0.55f);
    EXPECT_EQ(box.local_scale(), tl::Vec3(1));
    EXPECT_FLOAT_EQ(scroll.vertical_normalized_position(), 1.0f);
    // The rows stand in a column inside the list, the first one at its top.
    const tl::Rect view = scroll.object().rect()->world_rect();
    float above = view.y + view.h + 1;
    for (auto& bar : list().barsInPanel) {
        const tl::Rect r = bar->object().rect()->world_rect();
        ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y)) << bar->cardName << " has no place on the screen";
        EXPECT_GE(r.x, view.x);
        EXPECT_LE(r.x + r.w, view.x + view.w);
        EXPECT_LT(r.y + r.h, above);
        above = r.y;
    }
    const tl::Rect top_row = list().barsInPanel[0]->object().rect()->world_rect();
    EXPECT_NEAR(top_row.y + top_row.h, view.y + view.h, 40) << "scrolled to the top";

    list().OpenCloseUI();
    EXPECT_FALSE(list().open());
    seconds(0.55f);
    EXPECT_EQ(box.local_scale(), tl::Vec3(0));
    EXPECT_FALSE(scroll.enabled());
}

TEST_F(TeamTest, SortTabsShowWhichOrderIsInUse) {
    start_past_welcome();
    tap(centre("Canvas/UIMain/SidePanelsParent/ListButton"));
    seconds(1.05f);
    tap(centre("Canvas/UIMain/ShopPanel/Frame/Players"));
    seconds(0.6f);
    const char* tabs[4] = {"POS", "NAME", "RATING", "EXP"};
    auto body = [this, &tabs](int i) {
        return find(std::string("Canvas/PlayerSelectUI/ListBackdrop/List/Sort/") + tabs[i])->get_component<tl::Image>()->color();
    };
    auto caption = [this, &tabs](int i) {
        return find(std::string("Canvas/PlayerSelectUI/ListBackdrop/List/Sort/") + tabs[i] + "/Label")
            ->get_component<tl::Text>()
            ->color();
    };
    const tl::Color on = body(0);  // position order, as the list starts
    for (int pick : {2, 1, 3, 0}) {
        SCOPED_TRACE(tabs[pick]);
        tap(centre(std::string("Canvas/PlayerSelectUI/ListBackdrop/List/Sort/") + tabs[pick]));
        EXPECT_EQ(list().sortMode(), pick);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(body(i) == on, i == pick) << tabs[i];
            EXPECT_EQ(caption(i) == tl::Color::white(), i == pick) << tabs[i];
        }
    }
}
