// The coin balance: adding coins, the label counting up or down to the balance, and coins
// flying into the coin icon.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "game_fixture.h"
#include "platform/audio/audio.h"
#include "platform/ui/text.h"
#include "rewards/bonus_text_parent.h"
#include "rewards/cash_panel.h"

namespace {

class CashPanelTest : public GameTest {
protected:
    const std::string kLabel = "Canvas/UIMain/TopBar/CashPanel/Amount";
    std::string label() { return find(kLabel)->get_component<tl::Text>()->text(); }
    float label_scale() { return find(kLabel)->local_scale().x; }

    float peak_scale = 0;
    // The label's value at every frame for the given time (and its largest scale).
    std::vector<int> watch_label(float secs) {
        // Stepping one frame at a time catches every value the label shows, where a single longer
        // wait would give only the last. At 60 frames a second, 0.4 s gives 24 samples. A label
        // that doesn't start with a number makes stoi throw and fails the test.
        std::vector<int> seen;
        peak_scale = 0;
        for (int i = 0, n = static_cast<int>(secs * 60); i < n; ++i) {
            frames(1);
            seen.push_back(std::stoi(label()));
            peak_scale = std::max(peak_scale, label_scale());
        }
        return seen;
    }
    long coin_sounds() {
        const auto& played = rt->get<tl::Audio>().played();
        return std::count_if(played.begin(), played.end(),
                             [](const tl::PlayedClip& p) { return p.clip.ends_with("/VictoryPanelMovingCoin"); });
    }
};

}  // namespace

TEST_F(CashPanelTest, TheLabelCountsToTheStoredBalanceWhenTheScreenOpens) {
    {
        // Written before start(), so the balance is already there when the game first reads it.
        std::ofstream out(file("prefs.json"));
        out << R"({"totalCoin": 300})";
    }
    start();
    const std::vector<int> seen = watch_label(0.4f);
    // Equal neighbours pass, since the label may hold a value for several frames.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "counts up from the scene's 0";
    EXPECT_EQ(seen.back(), 300);
}

TEST_F(CashPanelTest, AddedCoinsShowOnlyWhenTheLabelCountsAndItCountsDownAsWellAsUp) {
    start();
    GameManager::TotalCoin(40);
    CashPanel::instance->CashTextAnimate(0.25f);
    seconds(0.6f);
    ASSERT_EQ(label(), "40");

    CashPanel::SetCoin(150);
    // SetCoin adds to the balance rather than replacing it: 40 + 150 = 190. TotalCoin with an
    // argument replaces it, as the 100 below shows.
    EXPECT_EQ(GameManager::TotalCoin(), 190);
    seconds(0.5f);
    EXPECT_EQ(label(), "40") << "the label waits for a count";
    CashPanel::instance->CashTextAnimate(0.25f);
    seconds(0.3f);
    EXPECT_EQ(label(), "190");

    // Spending writes the balance directly; the next count runs down to it, with a pulse.
    GameManager::TotalCoin(100);
    CashPanel::instance->CashTextAnimate(0.25f);
    const std::vector<int> seen = watch_label(0.3f);
    // Sorted when read backwards means the label never rises on its way from 190 to 100.
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
    // The first frame must still be above the goal, which tells a count from a jump.
    EXPECT_GT(seen.front(), 100);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_NEAR(peak_scale, 1.25f, 0.01f) << "the pulse";
    seconds(0.3f);
    EXPECT_FLOAT_EQ(label_scale(), 1.0f);
}

TEST_F(CashPanelTest, TenFlyingCoinsAreTenClonesWithOneSoundThatEndInTheIcon) {
    start();
    // Lets the opening count finish before the balance changes.
    seconds(0.5f);
    GameManager::TotalCoin(500);
    tl::Object& parent = BonusTextParent::instance->object();
    const tl::Vec3 from(540, 900, 0);
    const long sounds = coin_sounds();
    CashPanel::instance->SendImage(parent, 10, from);

    // One sound for the whole batch, not one for each coin.
    EXPECT_EQ(coin_sounds(), sounds + 1);
    ASSERT_EQ(parent.child_count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(parent.child(i)->active_self());
        EXPECT_EQ(parent.child(i)->position(), from) << "every coin starts at the given point";
    }
    frames(30);
    int burst = 0;
    // Adds one for each coin that has left the starting point after half a second.
    for (int i = 0; i < 10; ++i) burst += parent.child(i)->position() != from;
    EXPECT_EQ(burst, 10) << "the coins burst out";

    seconds(1.0f);
    EXPECT_EQ(label(), "500") << "the counts reach the balance in 1 s";
    seconds(0.6f);
    // By now 2.1 s have passed since the coins were sent, enough for all ten to land. Only x and y
    // are compared with the icon, to within half a unit.
    const tl::Vec3 icon = find("Canvas/UIMain/TopBar/CashPanel/Coin")->position();
    ASSERT_EQ(parent.child_count(), 10) << "landed coins are switched off, not destroyed";
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(parent.child(i)->active_self());
        EXPECT_NEAR(parent.child(i)->position().x, icon.x, 0.5f);
        EXPECT_NEAR(parent.child(i)->position().y, icon.y, 0.5f);
    }

    // No coins to send still plays the sound, and makes no clone.
    CashPanel::instance->SendImage(parent, 0, from);
    // Two calls, two sounds: the count is still measured from before the first batch.
    EXPECT_EQ(coin_sounds(), sounds + 2);
    EXPECT_EQ(parent.child_count(), 10);
}
