// The end of a level on the squad screen: the victory panel (key V) with its bonus meter,
// collecting the reward and the reload that follows, the loss panel and its retry, and
// both panels switching off the training view's input surface.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "drill_fixture.h"
#include "platform/audio/audio.h"
#include "platform/core/input.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/text.h"
#include "rewards/bonus.h"
#include "rewards/bonus_text_parent.h"
#include "rewards/cash_panel.h"
#include "rewards/lose_panel.h"
#include "rewards/victory_panel.h"
#include "scenes/reward_panels.h"
#include "settings/upper_panel.h"
#include "shop/new_shop_panel.h"
#include "shop/shop_card.h"
#include "training/input_panel.h"
#include "training/play_area.h"

namespace {

// These paths build on one another, and globals of one file are initialised in the order they are
// written, so a path has to stand below the one it extends.
const std::string kVictory = "RewardCanvas/VictoryPanel/Content";
const std::string kBonusButton = kVictory + "/BonusButton";
const std::string kCollect = kBonusButton + "/Collect";
const std::string kPointer = kBonusButton + "/Meter/Pointer";
const std::string kLose = "RewardCanvas/LosePanel";

class RewardsTest : public DrillTest {
protected:
    // Each case of a table starts from an empty data folder.
    void empty_folder() {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry);
    }
    // The level has to be on file before the game starts, because the start is what reads it;
    // level 3 writes {"level": 3}. The fatal assertion at the end leaves only this helper, not the
    // test that called it.
    void start_at_level(int level) {
        empty_folder();
        {
            // The inner block closes the stream, so the text is on disk before the game opens the
            // file.
            std::ofstream out(file("prefs.json"));
            out << R"({"level": )" << level << "}";
        }
        start_past_welcome();
        ASSERT_EQ(GameManager::Level(), level);
    }
    void key_v() {
        rt->input().feed_key(tl::Key::V);
        frames(1);
    }
    long clips(const std::string& name) {
        const auto& played = rt->get<tl::Audio>().played();
        // The slash makes the whole file name count: "Failed" matches a clip ending in "/Failed"
        // but not one that merely ends in "Failed".
        return std::count_if(played.begin(), played.end(),
                             [&](const tl::PlayedClip& p) { return p.clip.ends_with("/" + name); });
    }
    std::string text(const std::string& path) { return find(path)->get_component<tl::Text>()->text(); }
    bool active(const std::string& path) { return find(path)->active_in_hierarchy(); }
    // Coins sent from the reward label: its clones of the coin icon.
    int coins_sent() {
        int n = 0;
        tl::Object& score = *find(kVictory + "/Score");
        for (int i = 0; i < score.child_count(); ++i) n += score.child(i)->name() == "Coin" ? 1 : 0;
        return n;
    }
    float pointer_x() { return find(kPointer)->rect()->anchored_position().x; }
    // The multiplier of the zone under the meter's pointer.
    static int zone_at(float x) {
        // The meter begins at -390, and right moves on to the right edge of each zone in turn. The
        // comparison is strict, so a pointer exactly on a border belongs to the zone on its right.
        // Were the first zone 100 wide, -300 would fall in it and -290 in the second. Anything
        // left of the meter counts as the first zone, anything beyond it as the last.
        float right = -390;
        for (int i = 0; i < 7; ++i)
            if (x < (right += kMeterZoneWidths[i])) return kMeterZones[i];
        return kMeterZones[6];
    }
    // Steps frames until pred holds, for at most a few seconds.
    template <class Pred>
    bool run_until(Pred pred) {
        // The condition is tested before each step and once more after the last, so it may be
        // evaluated twice on the same frame and must not change anything.
        for (int i = 0; i < 600 && !pred(); ++i) frames(1);
        return pred();
    }
    static bool inside(const tl::Object* o, const std::string& name) {
        // The walk starts at the object itself and goes up through its parents; null, which
        // top_at() gives when nothing is hit, ends as false.
        for (; o; o = o->parent())
            if (o->name() == name) return true;
        return false;
    }
    // What lies on top at a point of the screen (top-left pixels).
    tl::Object* top_at(tl::Vec2 p) {
        tl::Graphic* g = rt->engine().find_system<tl::PointerRouter>()->raycast(rt->input().to_screen(p));
        return g ? &g->object() : nullptr;
    }
};

}  // namespace

TEST_F(RewardsTest, KeyVOpensTheVictoryPanelAndCollectingPaysTheLevelRewardThenReloads) {
    start_at_level(3);
    GameManager::TotalCoin(500);
    // A coin flight in the air when the panel opens, and a training's raised game speed.
    CashPanel::instance->SendImage(BonusTextParent::instance->object(), 1, {540, 900, 0});
    tl::Object& parent = BonusTextParent::instance->object();
    // The clone just sent is the parent's last child, so it must be picked before anything else is
    // added there.
    tl::Object& flying = *parent.child(parent.child_count() - 1);
    rt->engine().time().time_scale = 2.2f;

    key_v();
    // The wait runs in game time: 0.8 / 2.2 is about 0.36 s of frames, which at speed 2.2 makes
    // 0.8 s, still short of 0.9. The next step brings it to about 1 s. From the opening on the
    // speed is 1, so later waits are not divided.
    seconds(0.8f / 2.2f);
    EXPECT_FALSE(active(kVictory)) << "the panel waits 0.9 s";
    seconds(0.2f / 2.2f);
    ASSERT_TRUE(active(kVictory));
    EXPECT_FLOAT_EQ(rt->engine().time().time_scale, 1.0f);
    EXPECT_EQ(text(kCollect), "COLLECT 80");
    EXPECT_EQ(clips("VictoryPanelOpen"), 1);
    EXPECT_FALSE(InputPanel::instance->object().active_self());

    const tl::Vec3 stopped = flying.position();
    seconds(1);
    EXPECT_EQ(flying.position(), stopped) << "the coin stops where it was";
    EXPECT_TRUE(flying.active_self()) << "and never lands";
    EXPECT_EQ(text(kVictory + "/Score"), "80");

    // The ref turns false when its panel is destroyed, which is how the reload is noticed; the
    // instance itself would not tell, as the new scene's panel takes its place there.
    tl::Ref<VictoryPanel> panel = VictoryPanel::instance;
    // Counted beforehand so that only the sound of the tap is checked, whatever played earlier.
    const long coinSounds = clips("VictoryPanelMovingCoin");
    tap(centre(kCollect));
    // The 500 coins and the reward of 80 are booked with the tap itself, while the coin icons are
    // still flying.
    EXPECT_EQ(GameManager::TotalCoin(), 580);
    EXPECT_EQ(GameManager::Level(), 4);
    EXPECT_EQ(coins_sent(), 30);
    EXPECT_EQ(clips("VictoryPanelMovingCoin"), coinSounds + 1);
    // Both buttons lock together, so after one reward is taken the other cannot be claimed in the
    // 2 s before the reload.
    EXPECT_FALSE(find(kCollect)->get_component<tl::Button>()->interactable());
    EXPECT_FALSE(find(kBonusButton)->get_component<tl::Button>()->interactable());

    // Key V again while the coins fly changes nothing: the reload still comes.
    seconds(0.5f);
    key_v();
    // With the 0.5 s above this comes to about 1.8 s after the tap, just before the reload; the
    // 0.3 s further down steps over it.
    seconds(1.3f);
    EXPECT_TRUE(panel) << "the scene reloads 2 s after collecting";
    EXPECT_EQ(GameManager::TotalCoin(), 580);
    seconds(0.3f);
    EXPECT_FALSE(panel);
    ASSERT_TRUE(VictoryPanel::instance);
    EXPECT_FALSE(active(kVictory)) << "the new scene starts with the panel hidden";
    EXPECT_EQ(text("Canvas/UIMain/TopBar/UpperPanel/Level"), "Lv. 4");
}

TEST_F(RewardsTest, EveryButtonThatReloadsKeepsWhatWasPlayedBeforeIt) {
    struct Case {
        const char* name;
        std::string button;
        bool lost;
        int reward;  // at level 1
    };
    // A reward of -1 marks the bonus, whose amount depends on where the meter's pointer is and is
    // read just before the tap.
    const Case cases[] = {{"COLLECT", kCollect, false, 60}, {"CLAIM", kBonusButton, false, -1},
                          {"TRY AGAIN", kLose + "/Retry", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_at_level(1);
        GameManager::TotalCoin(1000);
        // A signing, long before the button.
        NewShopPanel& shop = *NewShopPanel::instance;
        ShopCard& offer = *shop.cardsInShop.at(1);
        const int price = offer.cardValue;
        // A shared pointer of the test's own keeps this card's data alive through the reload, so
        // its indexInManager can still be read once the old level manager is gone.
        const std::shared_ptr<CardData> signing = LevelManager::instance->allCards->at(static_cast<size_t>(offer.savedIndex));
        shop.OpenBuyPrompt(offer);
        shop.BuyAccepted(false);
        ASSERT_TRUE(signing->isOwnedByPlayer);
        seconds(5);
        if (c.lost) LevelManager::instance->Fail();
        else key_v();
        // Long enough for either panel: the victory panel waits 0.9 s, the loss panel 1 s.
        seconds(1.1f);
        ASSERT_TRUE(active(c.button));
        const int reward = c.reward >= 0 ? c.reward : Bonus::instance->multiplyCoin;
        tap(centre(c.button));
        // Training pays for a level-up a moment before the reload.
        seconds(c.lost ? 0.9f : 1.9f);
        CardData& trained = *LevelManager::instance->allCards->at(5);
        trained.currentLevel = 2;
        trained.overall = 2;
        tl::Ref<LevelManager> before = LevelManager::instance;
        seconds(0.2f);
        ASSERT_FALSE(before) << "reloaded";
        const auto& roster = *LevelManager::instance->allCards;
        EXPECT_TRUE(roster.at(static_cast<size_t>(signing->indexInManager))->isOwnedByPlayer);
        EXPECT_EQ(roster.at(5)->currentLevel, 2);
        // For COLLECT this is 1000 less the price plus 60; for TRY AGAIN nothing is added.
        EXPECT_EQ(GameManager::TotalCoin(), 1000 - price + reward);
        EXPECT_EQ(Player::instance->ownedCards.size(), 12u);
        quit();
    }
}

TEST_F(RewardsTest, TheBonusMeterFollowsItsZonesAndClaimingPaysItAndFreezesIt) {
    start_at_level(1);
    key_v();
    seconds(0.95f);
    ASSERT_TRUE(active(kVictory));
    frames(1);
    EXPECT_EQ(Bonus::instance->state, 2);
    EXPECT_EQ(text(kBonusButton + "/Amount"), "120");

    // The first zone change on the way right is an IndexUp.
    ASSERT_TRUE(run_until([] { return Bonus::instance->state != 2; }));
    EXPECT_EQ(Bonus::instance->state, 3);
    EXPECT_EQ(text(kBonusButton + "/Amount"), "180");

    // Over two whole swings the multiplier is the one under the pointer, but for the
    // frames on which the pointer crosses a border.
    int mismatches = 0;
    // A swing is there and back, two sweeps, so two swings take four sweeps at 60 frames a second.
    for (int i = 0; i < static_cast<int>(4 * kMeterSweep * 60); ++i) {
        frames(1);
        const float x = pointer_x();
        // A mismatch counts only when the points 12 units to either side lie in equal zones, which
        // leaves out the frames around a border where state and pointer may differ briefly.
        if (Bonus::instance->state != zone_at(x) && zone_at(x - 12) == zone_at(x + 12)) ++mismatches;
        EXPECT_EQ(Bonus::instance->multiplyCoin, 60 * Bonus::instance->state);
    }
    EXPECT_EQ(mismatches, 0);

    // Claim in the middle zone.
    ASSERT_TRUE(run_until([] { return Bonus::instance->state == 5; }));
    // Three more frames carry the pointer off the border it has just crossed, so the tap cannot
    // land on a zone change; the state is then checked again.
    frames(3);
    ASSERT_EQ(Bonus::instance->state, 5);
    const int before = GameManager::TotalCoin();
    tap(centre(kBonusButton));
    // Five times the base of 60.
    EXPECT_EQ(GameManager::TotalCoin(), before + 300);
    EXPECT_EQ(GameManager::Level(), 2);
    EXPECT_EQ(coins_sent(), 50);
    const float frozen = pointer_x();
    seconds(1);
    EXPECT_EQ(pointer_x(), frozen);
    EXPECT_EQ(Bonus::instance->state, 5);
}

TEST_F(RewardsTest, CollectingBooksTheNextLevelTemplate) {
    struct Case {
        int level;
        int expectPrevious;  // -1: the random template the level was played on
    };
    for (const Case c : {Case{5, 4}, Case{6, -1}}) {
        SCOPED_TRACE(c.level);
        start_at_level(c.level);
        // The list is filled up to at least five entries, so that the template numbers 3 and 4
        // used below exist.
        auto& templates = LevelManager::instance->levelAsset->levelPrefabs;
        while (templates.size() < 5) templates.push_back(templates.front());
        // A value other than 0, so that keeping it and clearing it can be told apart afterwards.
        GameManager::RandomLevel(3);
        key_v();
        seconds(1);
        tap(centre(kCollect));
        EXPECT_EQ(GameManager::Level(), c.level + 1);
        // Level 5 books 4 as the previous template and leaves the random one at 3; level 6 books
        // the random template 3 as the previous one and clears the random one to 0.
        EXPECT_EQ(GameManager::PreviousLevel(), c.expectPrevious < 0 ? 3 : c.expectPrevious);
        EXPECT_EQ(GameManager::RandomLevel(), c.expectPrevious < 0 ? 0 : 3);
        quit();
    }
}

TEST_F(RewardsTest, FailShowsTheLossPanelAndItsRetryReloadsOnce) {
    start_past_welcome();
    LevelManager::instance->Fail();
    EXPECT_EQ(LevelManager::gamestate, GameState::Failed);
    // The loss panel opens 1 s after Fail(), though the state changes at once: 0.95 s is just
    // short of it and the next 0.1 s passes it.
    seconds(0.95f);
    EXPECT_FALSE(active(kLose + "/Retry"));
    EXPECT_EQ(clips("Failed"), 0);
    seconds(0.1f);
    for (const char* child : {"/Backdrop", "/Body", "/Retry"}) EXPECT_TRUE(active(kLose + child)) << child;
    EXPECT_EQ(clips("Failed"), 1);
    EXPECT_FALSE(InputPanel::instance->object().active_self());

    // A lost level cannot be won too (the victory's opening would stop the reload).
    key_v();
    seconds(1);
    EXPECT_FALSE(active(kVictory));

    tl::Ref<LosePanel> panel = LosePanel::instance;
    tap(centre(kLose + "/Retry"));
    tap(centre(kLose + "/Retry"));
    EXPECT_FALSE(find(kLose + "/Retry")->get_component<tl::Button>()->interactable());
    seconds(0.9f);
    EXPECT_TRUE(panel);
    seconds(0.2f);
    ASSERT_FALSE(panel) << "reloaded 1 s after the press";
    tl::Ref<LosePanel> reloaded = LosePanel::instance;
    ASSERT_TRUE(reloaded);
    // Longer than the retry's delay of 1 s, so a second reload would have destroyed this panel and
    // emptied the ref.
    seconds(1.5f);
    EXPECT_TRUE(reloaded) << "the second press started no second reload";
    EXPECT_FALSE(active(kLose + "/Retry"));
}

TEST_F(RewardsTest, BothPanelsTakeAwayTheTrainingViewsInputSurface) {
    for (const bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "victory" : "loss");
        empty_folder();
        enter_training(kMidfielder);
        const tl::Vec2 field{540, 1100};
        // Checked before the panel opens; without it the later result could not be put down to the
        // panel.
        ASSERT_EQ(top_at(field), &InputPanel::instance->object()) << "a press on the field lands on the surface";
        // The level manager's own ways in, for whoever calls them.
        if (victory) LevelManager::instance->Victory(0.5f);
        else LevelManager::instance->Fail();
        seconds(1.1f);
        EXPECT_FALSE(InputPanel::instance->object().active_self());
        // The topmost graphic may be any child of the panel, such as its backdrop, so its parents
        // are searched for the panel's name.
        EXPECT_TRUE(inside(top_at(field), victory ? "VictoryPanel" : "LosePanel")) << "the panel takes it now";
        quit();
    }
}

TEST_F(RewardsTest, TheStartAreaStartsTheGameAndGoesAway) {
    start_past_welcome();
    EXPECT_FALSE(PlayArea::instance->object().active_self()) << "the squad screen runs without it";
    // The area is switched on and the state set back by hand, as the squad screen starts with
    // neither.
    PlayArea::instance->object().set_active(true);
    LevelManager::gamestate = GameState::BeforeStart;
    tl::Object& upper = UpperPanel::instance->object();
    // The upper panel's first two children swap when the game starts; their state beforehand is
    // asserted so that the swap is known to come from the tap.
    ASSERT_FALSE(upper.child(0)->active_self());
    ASSERT_TRUE(upper.child(1)->active_self());
    tap({540, 300});
    EXPECT_EQ(LevelManager::gamestate, GameState::Normal);
    EXPECT_TRUE(upper.child(0)->active_self());
    EXPECT_FALSE(upper.child(1)->active_self());
    EXPECT_FALSE(PlayArea::instance->object().active_self());
}
