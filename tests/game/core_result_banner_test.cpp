// The way back from a match tells how it ended: the banner comes up on the match's last
// cover with the score, and on the squad screen shows exactly the coins the win paid.
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/match_result_banner.h"
#include "core/transition_ui.h"
#include "game_fixture.h"
#include "match/score_board.h"
#include "platform/ui/text.h"

namespace {

// Lookups go by path on each call, because the banner comes and goes and the scene changes between
// checks.
class ResultBanner : public GameTest {
protected:
    // A missing object gives a readable text instead of a crash, so the failed comparison names
    // the path. An object that is found must carry a Text.
    std::string text(const std::string& path) {
        tl::Object* o = find(path);
        return o ? o->get_component<tl::Text>()->text() : "(no " + path + ")";
    }
    // False both for a missing object and for one hidden by itself or by a parent.
    bool showing(const std::string& path) {
        tl::Object* o = find(path);
        return o && o->active_in_hierarchy();
    }
};

}  // namespace

TEST_F(ResultBanner, ShowsTheScoreOnTheCoverAndThePaidCoinsOnTheSquadScreen) {
    struct Case {
        int mine, rival;
        const char* result;
    };
    // Both cases run in one data folder, so the rival's case starts with the coins the win has
    // paid. That is why the payment is measured as a difference.
    for (const Case c : {Case{3, 1, "YOU WIN 3 \u2013 1"}, Case{1, 3, "RIVAL WINS 1 \u2013 3"}}) {
        SCOPED_TRACE(c.result);
        start();
        LevelManager::instance->gameData->tutorialComplete = true;
        TransitionUI::instance->ChangeScene(true);
        seconds(1.0f);
        ASSERT_EQ(rt->engine().active_scene_index(), 1);
        EXPECT_FALSE(showing("ResultBanner")) << "nothing to tell before the match ends";

        // The score board books the decided match and hands over to the transition.
        const bool won = c.mine > c.rival;
        // The test does the score board's booking itself, and before the transition starts. A loss
        // books nothing.
        if (won) {
            GameManager::MatchWon(1);
            GameManager::MatchWonCount(GameManager::MatchWonCount() + 1);
        }
        ScoreBoard::instance->myScoreInt = c.mine;
        ScoreBoard::instance->enemyScoreInt = c.rival;
        const int coinsBefore = GameManager::TotalCoin();
        TransitionUI::instance->DoTransitionWithoutChangeScene();
        seconds(0.6f);
        ASSERT_EQ(rt->engine().active_scene_index(), 1) << "still on the match's cover";
        EXPECT_TRUE(showing("ResultBanner/Card"));
        EXPECT_EQ(text("ResultBanner/Card/Band/Result"), c.result);

        // With the 0.6 seconds above, 2.4 seconds have passed since the transition began, enough
        // for the squad screen to be loaded.
        seconds(1.8f);
        ASSERT_EQ(rt->engine().active_scene_index(), 0);
        ASSERT_TRUE(showing("ResultBanner/Card")) << "the banner rides the load to the squad screen";
        // Exactly one of the two lines shows: Coins after a win, NoCoins after a loss.
        EXPECT_EQ(showing("ResultBanner/Card/Coins"), won);
        EXPECT_EQ(showing("ResultBanner/Card/NoCoins"), !won);
        const int paid = GameManager::TotalCoin() - coinsBefore;
        EXPECT_EQ(paid > 0, won);
        if (won) {
            EXPECT_EQ(text("ResultBanner/Card/Coins/Amount"), "+" + std::to_string(paid));
        }

        seconds(2.5f);
        EXPECT_EQ(find("ResultBanner"), nullptr) << "gone a moment later";
        EXPECT_EQ(GameManager::TotalCoin() - coinsBefore, paid) << "the banner pays nothing itself";
        quit();
    }
}
