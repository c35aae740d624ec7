// The experience a ball pays, level-ups and their coins, the maximum level, and the looks
// of the three ball types.
#include "core/game_manager.h"
#include "drill_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail.h"
#include "rewards/coin_rewards.h"
#include "training/football_panel.h"

namespace {

// One row of the level-up table: the ball's type, the card's state before it and the state wanted
// after. In each row the bar's size is ten times the level, before and after.
struct ExpCase {
    const char* name;
    int type;  // of the ball
    int level, exp, maxExp;
    int wantLevel, wantExp, wantMaxExp;
};

}  // namespace

class DrillExperienceTest : public DrillTest {
protected:
    // The attacker trains, with his drill held so that only the test's balls pay.
    void SetUp() override {
        enter_training(kAttacker);
        // Must come after the drill has started, because it cancels a running drill. Touches of
        // the drill itself would otherwise add experience and coins to the totals the tests
        // compare.
        hold_drill(kAttacker);
    }
    // Instantiates a new ball from the level's template for the type: 0 plain, 1 water, anything
    // else gold. The engine owns the ball, so a caller that wants it gone has to destroy it.
    Ball& ball_of_type(int type) {
        LevelManager& level = *LevelManager::instance;
        const tl::Ref<tl::Object> templ = type == 0 ? level.ballObj : type == 1 ? level.waterBallObj : level.goldBallObj;
        return *tl::engine().instantiate(*templ, &model(kAttacker)).get_component<Ball>();
    }
};

// Each row pays one ball into the same card. Gold on 9 of 10 makes 12: level 2, with 2 carried
// into a bar of 20. From 979 of 980 the last level-up leaves 990 of 990 instead of an empty bar.
TEST_F(DrillExperienceTest, ABallFillsTheBarLevelsUpOnceAndCarriesTheRestOver) {
    const ExpCase cases[] = {
        {"plain short of full", 0, 1, 3, 10, 1, 4, 10},
        {"water short of full", 1, 1, 5, 10, 1, 7, 10},
        {"plain completes level 1", 0, 1, 9, 10, 2, 0, 20},
        {"gold overshoots level 1", 2, 1, 9, 10, 2, 2, 20},
        {"water lands exactly on full", 1, 1, 8, 10, 2, 0, 20},
        {"gold overshoots level 3", 2, 3, 29, 30, 4, 2, 40},
        {"the last level-up fills the bar for good", 0, 98, 979, 980, 99, 990, 990},
        {"the top level takes nothing", 2, 99, 990, 990, 99, 990, 990},
    };
    CardData& card = record(kAttacker);
    for (const ExpCase& c : cases) {
        SCOPED_TRACE(c.name);
        card.currentLevel = c.level;
        card.overall = 40 + c.level;
        card.currentExp = c.exp;
        card.maxExp = c.maxExp;
        // A level-up in an earlier row leaves this set, which would fail the next row that gains
        // no level.
        card.addCashWhenBack = false;
        // Coins add up from row to row, so only the difference counts.
        const int coins = GameManager::TotalCoin();
        Ball& b = ball_of_type(c.type);
        EXPECT_EQ(b.expAmount, c.type + 1);
        b.AddExpToCard(card, performer(kAttacker));
        EXPECT_EQ(card.currentLevel, c.wantLevel);
        EXPECT_EQ(card.currentExp, c.wantExp);
        EXPECT_EQ(card.maxExp, c.wantMaxExp);
        const int levelsUp = c.wantLevel - c.level;
        EXPECT_EQ(card.overall, 40 + c.level + levelsUp) << "one rating point per level";
        EXPECT_EQ(card.addCashWhenBack, levelsUp > 0);
        // A level-up from level L pays its roll times L (times the wins bonus, 1 here).
        const int paid = GameManager::TotalCoin() - coins;
        if (levelsUp > 0) {
            // The roll varies, hence a range. It is multiplied by the level being left, so going
            // from 98 to 99 pays 98 times the roll.
            EXPECT_GE(paid, coin_rewards::kLevelUpLowest * c.level);
            EXPECT_LE(paid, coin_rewards::kLevelUpHighest * c.level);
        } else {
            EXPECT_EQ(paid, 0);
        }
        tl::engine().destroy(b.object());
        seconds(3);  // the level-up label runs out
    }
    // Relies on the table ending with a card at level 99.
    EXPECT_EQ(FootballPanel::instance->levelText->text(), "Lv. MAX.");
    EXPECT_FLOAT_EQ(FootballPanel::instance->expFillImg->fill_amount(), 1.0f);
}

// At 3 points a ball, the bars of 960, 970 and 980 take 320, 324 and 326 balls, so level 99 comes
// after 970. The rest of the 2000 check that further balls change nothing.
TEST_F(DrillExperienceTest, GoldBallsClimbToTheTopLevelOneLevelAtATime) {
    CardData& card = record(kAttacker);
    card.currentLevel = 96;
    card.maxExp = 960;
    card.currentExp = 0;
    // Starts equal to the level so that the loop can compare the two directly.
    card.overall = 96;
    Ball& gold = ball_of_type(2);
    int balls = 0;
    for (int lastLevel = card.currentLevel; balls < 2000; ++balls) {
        gold.AddExpToCard(card, performer(kAttacker));
        ASSERT_LE(card.currentLevel, lastLevel + 1);
        ASSERT_EQ(card.overall, card.currentLevel) << "rating and level rise together";
        ASSERT_EQ(card.maxExp, 10 * card.currentLevel);
        lastLevel = card.currentLevel;
    }
    EXPECT_EQ(card.currentLevel, 99);
    EXPECT_EQ(card.currentExp, 990);
    EXPECT_EQ(card.maxExp, 990);
}

TEST_F(DrillExperienceTest, TheTypeSetsTheWorthTheLookTheEffectsAndTheTrail) {
    struct Look {
        int type;
        const char* material;
        bool water, gold, trail;
    };
    Ball& own = performer(kAttacker).ownBall();
    // Plain comes last, so the performer's ball must also drop the gold effect and get its trail
    // back.
    for (const Look l : {Look{1, "Water", true, false, false}, Look{2, "Gold", false, true, false},
                         Look{0, "Plain", false, false, true}}) {
        SCOPED_TRACE(l.material);
        for (Ball* b : {&own, &ball_of_type(l.type)}) {
            // Only the performer's ball is switched; the new one must have its look from the
            // template alone.
            if (b == &own) b->ChangeBallType(l.type);
            EXPECT_EQ(b->expAmount, l.type + 1);
            EXPECT_EQ(b->object().get_component<tl::MeshRenderer>()->material().name, l.material);
            EXPECT_EQ(b->object().child(0)->active_self(), l.water);
            EXPECT_EQ(b->object().child(1)->active_self(), l.gold);
            EXPECT_EQ(b->object().get_component<tl::TrailRenderer>()->emitting(), l.trail);
        }
    }
}
