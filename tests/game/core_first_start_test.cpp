// A first start builds the first-run squad, saves it and counts the start.
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "game_fixture.h"
#include "team/positions_mom.h"
#include "team/positions.h"
#include "team/team_score_panel.h"
#include "training/player.h"

TEST_F(GameTest, FirstStartOwnsAndPlacesTheFirstElevenAndSavesEveryRecord) {
    start();
    const auto& roster = *LevelManager::instance->allCards;
    ASSERT_EQ(roster.size(), 26u);
    for (size_t i = 0; i < roster.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(roster[i]->isOwnedByPlayer, i < 11);
        EXPECT_EQ(roster[i]->lastPosIndex, i < 11 ? static_cast<int>(i) : -1);
        // The shop rolls the rating of each player it offers, so only the squad's is fixed.
        if (i < 11) {
            EXPECT_EQ(roster[i]->overall, 1);
        }
        EXPECT_EQ(roster[i]->indexInManager, static_cast<int>(i));
        EXPECT_TRUE(std::filesystem::exists(file("Card" + std::to_string(i) + ".json")));
    }
    EXPECT_TRUE(std::filesystem::exists(file("GameData.json")));
    EXPECT_EQ(GameManager::FirstStart(), 1);
    EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
    EXPECT_EQ(Player::instance->playerModels.size(), 26u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(PositionsMom::instance->allPositions[static_cast<size_t>(i)]->object().child_count(), 1) << i;
    EXPECT_EQ(TeamScorePanel::instance->teamPower, 11);
}
