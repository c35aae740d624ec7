// Training in the running game: holding the screen makes the drill richer and faster,
// experience fills, level-ups pay coins, and leaving takes every ball away.
#include "core/game_manager.h"
#include "drill_fixture.h"
#include "training/football_panel.h"

TEST_F(DrillTest, HoldingTheScreenTrainsThePlayerUpALevelAndPaysCoins) {
    enter_training(kAttacker);
    MidfielderBehaviour& p = performer(kAttacker);
    const CardData& card = record(kAttacker);
    const int coins = GameManager::TotalCoin();
    const int overall = card.overall;
    bool sawWater = false, sawGold = false, sawTired = false;
    float fastest = 1;
    // Bursts of effort with short rests, as a player would train, each long enough to
    // fill the gauge.
    for (int burst = 0; burst < 6; ++burst) {
        down({540, 1000});
        for (int f = 0; f < 200; ++f) {
            frames(1);
            for (const auto& b : p.instantiatedBalls) {
                sawWater |= b->expAmount == 2;
                sawGold |= b->expAmount == 3;
            }
            sawTired |= p.tired();
            fastest = std::max(fastest, rt->engine().time().time_scale);
        }
        up();
        seconds(0.8f);
    }
    EXPECT_TRUE(sawWater);
    EXPECT_TRUE(sawGold);
    const int M = Player::instance->maxClickCount;
    EXPECT_FLOAT_EQ(fastest, static_cast<float>(M - 1) / static_cast<float>(M) + 1.7f)
        << "the game runs faster while the effort rises";
    EXPECT_TRUE(sawTired);
    EXPECT_GE(card.currentLevel, 2);
    EXPECT_EQ(card.overall, overall + card.currentLevel - 1);
    EXPECT_GT(GameManager::TotalCoin(), coins);
    EXPECT_TRUE(card.addCashWhenBack);

    tap(centre("Canvas/TrainingScreen/Exit"));
    seconds(2);
    EXPECT_FALSE(Player::instance->currentlyTraining);
    EXPECT_TRUE(p.instantiatedBalls.empty());
    EXPECT_FALSE(model(kAttacker).active_self());
    EXPECT_FALSE(card.addCashWhenBack) << "the coins flew to the balance on the way back";
    EXPECT_FLOAT_EQ(rt->engine().time().time_scale, 1.0f);
}
