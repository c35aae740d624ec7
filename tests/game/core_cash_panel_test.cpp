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

// Drives the running game's coin box through its label, its scale and the list of played sounds.
// Tests set a balance, either in prefs.json before start() or through GameManager afterwards,
// trigger a count or a flight of coins, let frames pass and compare what the label shows. The
// stored balance and the displayed amount are separate, so a test must start a count and give it
// time before it expects the new figure. The helpers look the label up by path on each call, so
// they work only after start().
class CashPanelTest : public GameTest {
protected:
    const std::string kLabel = "Canvas/UIMain/TopBar/CashPanel/Amount";
    std::string label() { return find(kLabel)->get_component<tl::Text>()->text(); }
    float label_scale() { return find(kLabel)->local_scale().x; }

    float peak_scale = 0;
    // The label's value at every frame for the given time (and its largest scale).
    std::vector<int> watch_label(float secs) {
        std::vector<int> seen;
        peak_scale = 0;
        // Takes one sample per frame at 60 frames a second: 0.3 s gives 18 samples. A time shorter
        // than one frame gives an empty list, on which the callers' front() and back() would be
        // undefined.
        for (int i = 0, n = static_cast<int>(secs * 60); i < n; ++i) {
            frames(1);
            // stoi stops at the first character that is not part of a whole number, so "1.0B"
            // would read as 1. Watch only balances below 100000, which are shown in full.
            seen.push_back(std::stoi(label()));
            peak_scale = std::max(peak_scale, label_scale());
        }
        return seen;
    }
    // Counts over the whole list of played clips, so a test takes a count first and compares
    // against it.
    long coin_sounds() {
        const auto& played = rt->get<tl::Audio>().played();
        return std::count_if(played.begin(), played.end(),
                             [](const tl::PlayedClip& p) { return p.clip.ends_with("/VictoryPanelMovingCoin"); });
    }
};

}  // namespace

TEST_F(CashPanelTest, TheLabelCountsToTheStoredBalanceWhenTheScreenOpens) {
    {
        // The inner block closes the stream, and so flushes the file, before start() reads the
        // balance.
        std::ofstream out(file("prefs.json"));
        out << R"({"totalCoin": 300})";
    }
    start();
    const std::vector<int> seen = watch_label(0.4f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "counts up from the scene's 0";
    EXPECT_EQ(seen.back(), 300);
}

TEST_F(CashPanelTest, AddedCoinsShowOnlyWhenTheLabelCountsAndItCountsDownAsWellAsUp) {
    start();
    GameManager::TotalCoin(40);
    CashPanel::instance->CashTextAnimate(0.25f);
    seconds(0.6f);
    ASSERT_EQ(label(), "40");

    // SetCoin adds to the balance rather than replacing it: 40 + 150 = 190. TotalCoin with an
    // argument does replace it.
    CashPanel::SetCoin(150);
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
    // Read backwards the samples must not fall, so in time the label never rises; equal neighbours
    // are allowed.
    EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend()));
    // The first sample, one frame in, is still above 100, which shows a running count and not a
    // jump.
    EXPECT_GT(seen.front(), 100);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_NEAR(peak_scale, 1.25f, 0.01f) << "the pulse";
    seconds(0.3f);
    EXPECT_FLOAT_EQ(label_scale(), 1.0f);
}

TEST_F(CashPanelTest, TenFlyingCoinsAreTenClonesWithOneSoundThatEndInTheIcon) {
    start();
    seconds(0.5f);
    GameManager::TotalCoin(500);
    tl::Object& parent = BonusTextParent::instance->object();
    const tl::Vec3 from(540, 900, 0);
    const long sounds = coin_sounds();
    // No CashTextAnimate call follows, so the label reaching 500 below shows that SendImage starts
    // the counts itself.
    CashPanel::instance->SendImage(parent, 10, from);

    EXPECT_EQ(coin_sounds(), sounds + 1);
    ASSERT_EQ(parent.child_count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(parent.child(i)->active_self());
        EXPECT_EQ(parent.child(i)->position(), from) << "every coin starts at the given point";
    }
    frames(30);
    int burst = 0;
    for (int i = 0; i < 10; ++i) burst += parent.child(i)->position() != from;
    EXPECT_EQ(burst, 10) << "the coins burst out";

    seconds(1.0f);
    EXPECT_EQ(label(), "500") << "the counts reach the balance in 1 s";
    seconds(0.6f);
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
    // One sound from the flight of ten and one from this empty call.
    EXPECT_EQ(coin_sounds(), sounds + 2);
    EXPECT_EQ(parent.child_count(), 10);
}

// The largest balance the game keeps, a billion, fits the coin box, shortened; the count
// down from it still runs through every amount to the balance.
TEST_F(CashPanelTest, ABillionCoinsFitTheCoinBox) {
    {
        std::ofstream out(file("prefs.json"));
        out << R"({"totalCoin": 1000000000})";
    }
    start();
    seconds(0.5f);
    tl::Text& text = *find(kLabel)->get_component<tl::Text>();
    EXPECT_EQ(text.text(), "1.0B");
    const tl::Rect box = find("Canvas/UIMain/TopBar/CashPanel")->rect()->world_rect();
    const tl::Rect shown = find(kLabel)->rect()->world_rect();
    EXPECT_LE(text.preferred_size().x, shown.w) << "the text fits its label";
    EXPECT_GE(shown.x, box.x + 84) << "right of the coin icon";
    EXPECT_LE(shown.x + shown.w, box.x + box.w);

    GameManager::TotalCoin(25);
    CashPanel::instance->CashTextAnimate(0.25f);
    seconds(0.3f);
    EXPECT_EQ(text.text(), "25");
}

TEST(CoinText, ShowsAmountsInFullUpToAHundredThousandThenInThreeFiguresNeverRoundedUp) {
    // Figures are cut, not rounded: 25590000 is 25.59 million and shows as "25.5M", and 1999999
    // stays "1.9M". From a hundred units up the decimal goes, as in "999M". The last case is the
    // lowest int, whose negation does not fit an int.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},           {99999, "99999"},       {100000, "100K"},      {999999, "999K"},   {12345, "12345"},
        {1000000, "1.0M"},  {1999999, "1.9M"},      {25590000, "25.5M"},     {999999999, "999M"},
        {1000000000, "1.0B"}, {2147483647, "2.1B"}, {-420, "-420"},        {-1000000000, "-1.0B"},
        {-2147483647 - 1, "-2.1B"},
    };
    for (const auto& [coins, text] : cases) EXPECT_EQ(CashPanel::CoinText(coins), text) << coins;
}

// Every form the coin box can show fits it: the widest of each length.
TEST_F(CashPanelTest, EveryShortenedFormFitsTheCoinBox) {
    start();
    tl::Text& text = *find(kLabel)->get_component<tl::Text>();
    const float width = find(kLabel)->rect()->world_rect().w;
    // Both signs are tried because the minus takes width too. The billions stop at 2 because an
    // int ends at 2147483647.
    for (const int coins : {99999, -99999, 999999, -999999, 9999999, -9999999, 99999999, -99999999, 999999999,
                            -999999999, 2000000000, -2000000000, 99999999}) {
        // Writes the label directly, with no balance or count involved, so the width can be
        // measured at once.
        text.set_text(CashPanel::CoinText(coins));
        EXPECT_LE(text.preferred_size().x, width) << text.text();
    }
}
