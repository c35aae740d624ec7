// The match ball and the score board: dribbles and the shot, the tackle, the pause after
// a point and the decision at the goal target.
#include "core/game_manager.h"
#include "match/end_match_keeper.h"
#include "match_fixture.h"

TEST_F(MatchTest, TouchesBeforeTheShootingZoneDribbleAndTheFirstOneAfterItShoots) {
    start_duel(60, 9);
    press();
    release();
    // The first touch: the ball jumps ahead at 4 and rolls to a stop over 2 s (quadratic
    // ease-out: a quarter of its pace is left after 1 s).
    ASSERT_TRUE(step_while([&] { return ball().speed == 0; }, 2));
    EXPECT_NEAR(ball().speed, 4, 0.15f);
    EXPECT_EQ(count_clip("BallBounce"), 1);
    EXPECT_FALSE(ball().shootable);
    const tl::Vec3 from = ball().object().position();
    seconds(1);
    EXPECT_NEAR(ball().speed, 1, 0.1f);
    EXPECT_NEAR(ball().object().position().z - from.z, 2.33f, 0.1f);
    EXPECT_EQ(ball().object().position().y, from.y);

    // Every touch short of the zone dribbles; the first one past it is the shot.
    int dribbles = 1;
    for (int frame = 0; frame < 60 * 30 && state() == GameState::Normal; ++frame) {
        const int bounces = count_clip("BallBounce");
        rt->step_frame();
        if (count_clip("BallBounce") == bounces) continue;
        if (state() != GameState::Normal) break;
        ++dribbles;
        EXPECT_FALSE(ball().shootable) << dribbles;
        EXPECT_NEAR(ball().speed, 4, 0.15f) << dribbles;
    }
    EXPECT_GE(dribbles, 4);
    EXPECT_EQ(count_clip("BallBounce"), dribbles + 1);
    EXPECT_EQ(state(), GameState::Victory);
    EXPECT_TRUE(ball().shootable);
    EXPECT_TRUE(ball().rb->use_gravity());
    EXPECT_EQ(board().myScoreInt, 1);
    EXPECT_EQ(board().scoreText->text(), "1 - 0");
    EXPECT_EQ(count_clip("GoalSound"), 1);
    EXPECT_TRUE(runner().goalText->active_self());
    EXPECT_EQ(set_of(runner().object()), 3);
    EXPECT_EQ(set_of(enemy().object()), 4);
    EXPECT_EQ(EndMatchKeeper::instance->animator->get_integer("Set"), 1);

    // The shot flies into the net, where it stays; the keeper dives too late.
    seconds(1.5f);
    const tl::Vec3 p = ball().object().position();
    EXPECT_GT(p.z, 28);
    EXPECT_LT(p.z, 30.2f);
    EXPECT_GT(p.x, 0.5f);
    EXPECT_LT(p.x, 3.6f);
    EXPECT_FLOAT_EQ(EndMatchKeeper::instance->object().position().x, EndMatchKeeper::kDiveX);
}

TEST_F(MatchTest, TheOpponentCatchingTheRunnerIsAGoalAgainst) {
    start_duel(0, 40);  // an impossible opponent
    play_point(0, 0);
    EXPECT_EQ(state(), GameState::Failed);
    EXPECT_EQ(count_log("Stop"), 1);
    EXPECT_EQ(count_log("Fail"), 1);
    EXPECT_FALSE(runner().once);  // not exhausted
    EXPECT_EQ(board().scoreText->text(), "0 - 1");
    EXPECT_TRUE(runner().ouchText->active_self());
    EXPECT_EQ(set_of(enemy().object()), 2);
    EXPECT_EQ(set_of(runner().object()), 1);
    // Both pull up over 2.5 s, standing still meanwhile.
    EXPECT_GT(enemy().speed, 0);
    seconds(2.6f);
    EXPECT_EQ(enemy().speed, 0);
    EXPECT_EQ(runner().speed, 0);
}

namespace {

struct DecisionCase {
    const char* name;
    bool win;
};

}  // namespace

TEST_F(MatchTest, TheDecidingPointIsBookedThreeSecondsLaterWithTheLevelBeingPlayed) {
    for (const DecisionCase c : {DecisionCase{"won", true}, DecisionCase{"lost", false}}) {
        SCOPED_TRACE(c.name);
        // The fifth opponent of the table, one goal from the end either way.
        start_match(60, 43, 4);
        GameManager::MatchWonCount(3);
        GameManager::MatchWon(0);
        board().myScoreInt = c.win ? 2 : 0;
        board().enemyScoreInt = c.win ? 0 : 2;
        if (c.win) {
            play_point(0, 0);  // the very easy opponent lets him score
            ASSERT_EQ(board().myScoreInt, 3);
        } else {
            play_point(10, 0);  // holding until he is exhausted
            ASSERT_EQ(board().enemyScoreInt, 3);
        }
        const nlohmann::json finish = {{"level", 5}, {"result", c.win ? "win" : "lose"}};

        seconds(2.9f);
        EXPECT_FALSE(board().gameOver);
        EXPECT_EQ(count_events("level_finish", finish), 0);
        seconds(0.1f);
        EXPECT_TRUE(board().gameOver);
        EXPECT_EQ(count_log(c.win ? "Win" : "Lose"), 1);
        EXPECT_EQ(count_events("level_finish", finish), 1);
        EXPECT_EQ(GameManager::MatchWon(), c.win ? 1 : 0);
        EXPECT_EQ(GameManager::MatchWonCount(), c.win ? 4 : 3);
        EXPECT_EQ(state(), c.win ? GameState::Victory : GameState::Failed);

        // Back to the squad: a win moves on to the next opponent, a loss stays.
        ASSERT_TRUE(step_while([&] { return rt->engine().active_scene_index() == 1; }, 2));
        EXPECT_EQ(rt->engine().active_scene_index(), 0);
        EXPECT_EQ(data().enemyPowerIndex, c.win ? 5 : 4);
        EXPECT_EQ(data().lastEnemyPower, c.win ? LevelManager::instance->enemyDifficulties.at(4) : 0)
            << "the fifth opponent of the table, beaten";
        EXPECT_EQ(count_events("level_finish", finish), 1);
    }
}
