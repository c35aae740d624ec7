// Whole points and a whole match, played with a finger through the real loop: how the
// opponents' paces answer a player's rhythm, and the trip to the match and back.
#include "core/game_manager.h"
#include "match_fixture.h"

namespace {

struct RhythmCase {
    int difference;  // the team's power minus the opponent's
    float hold, rest;
    bool scores;
};

}  // namespace

// A steady rhythm of holds and breaths beats the first opponent; doing nothing does
// not, and each harder opponent asks for a better rhythm.
TEST_F(MatchTest, HarderOpponentsAskForABetterRhythm) {
    const RhythmCase cases[] = {
        {20, 0, 0, true},     // very easy: the base pace is enough
        {2, 0, 0, false},     // the first match: doing nothing loses the point
        {2, 1.5f, 1, true},   // ... short holds with breaths win it
        {2, 10, 0, false},    // ... holding on and on exhausts the runner
        {-8, 1.5f, 1, false}, // hard: the same short holds are caught
        {-8, 4, 2, true},     // ... long holds with long breaths get away
        {-15, 2, 1, false},   // impossible: holds of two seconds are caught
        {-15, 4, 2, true},    // ... only the longest pushes get away
    };
    for (const RhythmCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difference << " " << c.hold << "/" << c.rest);
        start_duel(40 + c.difference, 40);
        play_point(c.hold, c.rest);
        EXPECT_EQ(state(), c.scores ? GameState::Victory : GameState::Failed);
    }
}

TEST_F(MatchTest, AWholeMatchAgainstTheFirstOpponentIsWonAndPaidOnTheWayBack) {
    // A player past the first-run guide, with the first-run squad (power 11 against 6).
    start();
    data().tutorialComplete = true;
    LevelManager::instance->SaveData();
    quit();
    start();
    ASSERT_EQ(data().currentPlayerPower, 11);
    ASSERT_EQ(data().currentEnemyPower, 6);
    const int coins = GameManager::TotalCoin();
    const int wins = GameManager::MatchWonCount();

    tap(centre("Canvas/UIMain/SidePanelsParent/MatchButton"));
    seconds(0.6f);
    tap(centre("Canvas/UIMain/MatchPanel/Body/Play"));
    ASSERT_TRUE(step_while([&] { return rt->engine().active_scene_index() != 1; }, 2));
    seconds(0.5f);

    // Four-second holds and two-second breaths, letting go whenever a point is over.
    int points = 0, mine = 0, theirs = 0;
    bool holding = false;
    float phase = 0;
    for (int frame = 0; frame < 60 * 240 && rt->engine().active_scene_index() == 1; ++frame) {
        if (ScoreBoard::instance) mine = board().myScoreInt, theirs = board().enemyScoreInt;
        phase += tl::Time::kFixedStep;
        if (state() == GameState::BeforeStart && !holding) {
            rt->input().feed_pointer_down(kFinger);
            holding = true;
            phase = 0;
            ++points;
        } else if (state() == GameState::Normal && holding && phase >= 4) {
            rt->input().feed_pointer_up();
            holding = false;
            phase = 0;
        } else if (state() == GameState::Normal && !holding && phase >= 2) {
            rt->input().feed_pointer_down(kFinger);
            holding = true;
            phase = 0;
        } else if (state() != GameState::Normal && state() != GameState::BeforeStart && holding) {
            rt->input().feed_pointer_up();
            holding = false;
        }
        rt->step_frame();
    }
    ASSERT_EQ(rt->engine().active_scene_index(), 0);
    EXPECT_EQ(mine, 3);
    EXPECT_EQ(points, mine + theirs);
    EXPECT_EQ(data().enemyPowerIndex, 1);
    EXPECT_EQ(data().lastEnemyPower, 6);
    EXPECT_EQ(count_events("level_finish", {{"level", 1}, {"result", "win"}}), 1);

    // The opening of the squad screen pays the win once: 100 to 200 coins for each win.
    seconds(1.5f);
    EXPECT_EQ(GameManager::MatchWon(), 0);
    EXPECT_EQ(GameManager::MatchWonCount(), wins + 1);
    const int reward = GameManager::TotalCoin() - coins;
    EXPECT_GE(reward, 100 * (wins + 1));
    EXPECT_LE(reward, 200 * (wins + 1));
    EXPECT_EQ(data().currentEnemyPower, 10);
    EXPECT_EQ(count_events("level_start", {{"level", 2}}), 1);

    // What was saved on the way is what the next start finds.
    quit();
    start();
    EXPECT_EQ(data().enemyPowerIndex, 1);
    EXPECT_EQ(GameManager::TotalCoin(), coins + reward);
}
