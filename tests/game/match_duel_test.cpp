// The tap duel: the opponent's pace from the powers, holding and letting go, exhaustion,
// presses that come too late, and the reset between points.
#include "match/end_match_keeper.h"
#include "match/mom_idles.h"
#include "match_fixture.h"

namespace {

struct DifficultyCase {
    int difference;  // the team's power minus the opponent's
    Difficult expected;
};

}  // namespace

TEST_F(MatchTest, TheOpponentsPaceFollowsThePowerDifferenceAtEachBoundary) {
    const DifficultyCase cases[] = {
        {15, Difficult::VeryEasy}, {14, Difficult::Easy},  {5, Difficult::Easy},  {4, Difficult::Normal},
        {-5, Difficult::Normal},   {-6, Difficult::Hard},  {-10, Difficult::Hard}, {-11, Difficult::Impossible},
    };
    for (const DifficultyCase& c : cases) {
        SCOPED_TRACE(c.difference);
        start_duel(40 + c.difference, 40);
        EXPECT_EQ(enemy().difficult, c.expected);
        const float pace = enemy().diffLevels.at(static_cast<size_t>(c.expected));
        EXPECT_EQ(enemy().firstSpeed, pace);
        EXPECT_EQ(enemy().speed, 0);
        press();
        EXPECT_EQ(enemy().speed, pace);
    }
}

TEST_F(MatchTest, HoldingFromTheFirstPressSweatsAtFourSecondsAndIsExhaustedOnceAtSix) {
    start_duel(60, 9);  // a very easy opponent never catches him
    press();
    EXPECT_EQ(state(), GameState::Normal);
    EXPECT_FALSE(runner().arrow->active_self());
    const float base = runner().firstSpeed;
    seconds(1);
    // About one tap power faster per second held.
    EXPECT_NEAR(runner().speed, base + runner().myTapPow, 0.05f);

    ASSERT_TRUE(step_while([&] { return runner().stamina < EndMatchPlayer::kSweatStamina - 0.02f; }));
    EXPECT_FALSE(runner().dripWater->is_playing());
    frames(2);
    EXPECT_TRUE(runner().dripWater->is_playing());
    EXPECT_NEAR(runner().stamina, 4, 0.05f);
    EXPECT_NEAR(runner().radialImg->fill_amount(), 1 - runner().stamina / 6, 1e-4f);
    EXPECT_EQ(state(), GameState::Normal);

    ASSERT_TRUE(step_while([] { return state() == GameState::Normal; }));
    EXPECT_EQ(state(), GameState::Failed);
    EXPECT_NEAR(runner().stamina, 6, 0.02f);
    EXPECT_NEAR(runner().radialImg->fill_amount(), 0, 0.01f);
    EXPECT_EQ(count_log("Fail"), 1);
    EXPECT_EQ(board().enemyScoreInt, 1);
    EXPECT_EQ(board().scoreText->text(), "0 - 1");
    EXPECT_EQ(count_clip("FaulSound"), 1);
    EXPECT_TRUE(runner().ouchText->active_self());
    EXPECT_EQ(set_of(runner().object()), 1);
    EXPECT_EQ(enemy().speed, 0);

    // Still held: nothing more happens; nobody moves while his pace runs down to 0.
    const tl::Vec3 where = runner().object().position();
    const tl::Vec3 chaser = enemy().object().position();
    const float pace = runner().speed;
    seconds(1);
    EXPECT_LT(runner().speed, pace);
    EXPECT_GT(runner().speed, 0);
    seconds(1.6f);
    EXPECT_EQ(runner().speed, 0);
    EXPECT_EQ(runner().object().position(), where);
    EXPECT_EQ(enemy().object().position(), chaser);
    EXPECT_EQ(count_log("Fail"), 1);
    EXPECT_EQ(board().enemyScoreInt, 1);
    release();
}

TEST_F(MatchTest, LettingGoRecoversAtTheRecoveryRateAndTheSkinFollowsAtAFifthOfIt) {
    start_duel(60, 9);
    press();
    seconds(2);
    release();
    const float rate = runner().dinlenmeHizi;
    const float stamina = runner().stamina;
    const tl::Color skin = runner().mySkinMat->material().color;
    EXPECT_LT(skin.g, 1);
    EXPECT_EQ(skin.r, 1);
    seconds(0.5f);
    EXPECT_NEAR(runner().stamina, stamina - rate * 0.5f, 0.03f);
    EXPECT_NEAR(runner().mySkinMat->material().color.g, skin.g + rate * 0.2f * 0.5f, 0.01f);
    EXPECT_NEAR(runner().mySkinMat->material().color.b, skin.b + rate * 0.2f * 0.5f, 0.01f);
    // Back at the base pace within a second of letting go.
    seconds(0.5f);
    EXPECT_NEAR(runner().speed, runner().firstSpeed, 1e-3f);
    seconds(3);
    EXPECT_EQ(runner().stamina, 0);
    EXPECT_EQ(runner().mySkinMat->material().color, tl::Color::white());
}

TEST_F(MatchTest, PressesAfterThePointIsOverOrTheMatchIsDecidedChangeNothing) {
    start_duel(60, 9);
    // Exhausted: the point is lost and the score board's pause runs.
    press();
    ASSERT_TRUE(step_while([] { return state() == GameState::Normal; }));
    release();
    ASSERT_EQ(state(), GameState::Failed);
    const float stamina = runner().stamina;
    const tl::Vec3 where = runner().object().position();
    press();
    seconds(1);
    release();
    EXPECT_EQ(state(), GameState::Failed);
    EXPECT_EQ(runner().stamina, stamina);
    EXPECT_EQ(runner().object().position(), where);

    // A shot at goal: the same while the goal is celebrated.
    start_duel(60, 9);
    play_point(0, 0);
    ASSERT_EQ(state(), GameState::Victory);
    ASSERT_EQ(board().myScoreInt, 1);
    press();
    seconds(1);
    release();
    EXPECT_EQ(state(), GameState::Victory);
    EXPECT_EQ(runner().stamina, 0);
    EXPECT_EQ(board().myScoreInt, 1);

    // Once the match is decided no press starts another point.
    start_duel(60, 9);
    board().gameOver = true;
    press();
    seconds(0.5f);
    release();
    EXPECT_EQ(state(), GameState::BeforeStart);
    EXPECT_EQ(runner().speed, 0);
    EXPECT_TRUE(runner().arrow->active_self());
}

TEST_F(MatchTest, APointThatDecidesNothingResetsTheSceneForTheNextOne) {
    start_duel(60, 9);
    MomIdles& idles = *MomIdles::instance;
    const tl::Vec3 keeper = EndMatchKeeper::instance->object().position();
    const tl::Vec3 opponent = enemy().object().position();
    tl::Object& prompt = *board().object().parent()->child(0);
    ASSERT_TRUE(prompt.active_self());

    play_point(0, 0);  // a very easy opponent: the runner dribbles to goal on his own
    ASSERT_EQ(state(), GameState::Victory);
    EXPECT_FALSE(prompt.active_self());
    EXPECT_TRUE(runner().goalText->active_self());
    EXPECT_GT(idles.object().position().z, 5);
    seconds(0.5f);
    EXPECT_GT(EndMatchKeeper::instance->object().position().x, keeper.x);

    // The pause, then the transition: the scene is set up again at the covered moment.
    ASSERT_TRUE(step_while([] { return state() != GameState::BeforeStart; }, 5));
    EXPECT_EQ(board().myScoreInt, 1);
    EXPECT_EQ(rt->engine().active_scene_index(), 1);
    EXPECT_FALSE(runner().goalText->active_self());
    EXPECT_FALSE(runner().ouchText->active_self());
    EXPECT_TRUE(runner().arrow->active_self());
    EXPECT_TRUE(prompt.active_self());
    EXPECT_EQ(runner().object().position(), runner().myFirstPos);
    EXPECT_EQ(runner().stamina, 0);
    EXPECT_EQ(runner().radialImg->fill_amount(), 1);
    EXPECT_EQ(runner().mySkinMat->material().color, tl::Color::white());
    EXPECT_EQ(enemy().object().position(), opponent);
    EXPECT_EQ(EndMatchKeeper::instance->object().position(), keeper);
    EXPECT_EQ(idles.object().position(), tl::Vec3(0));
    EXPECT_EQ(ball().object().position(), ball().myFirstPos);
    EXPECT_FALSE(ball().shootable);
    EXPECT_FALSE(ball().rb->use_gravity());
    EXPECT_EQ(ball().rb->velocity(), tl::Vec3(0));
    EXPECT_EQ(ball().speed, 0);
    for (tl::Object* model : {&runner().object(), &enemy().object(), &EndMatchKeeper::instance->object()})
        EXPECT_EQ(set_of(*model), 5) << model->name();
    const int figures = idles.object().child_count();
    for (int i = 0; i < figures - 1; ++i) EXPECT_EQ(set_of(*idles.object().child(i)), 5) << i;
    // The last figure, the referee, keeps jogging between points.
    EXPECT_EQ(set_of(*idles.object().child(figures - 1)), 0);

    // Nothing moves until the next press, which starts the next point.
    const tl::Vec3 rest = ball().object().position();
    seconds(1);
    EXPECT_EQ(ball().object().position(), rest);
    EXPECT_EQ(runner().object().position(), runner().myFirstPos);
    press();
    EXPECT_EQ(state(), GameState::Normal);
    EXPECT_EQ(set_of(runner().object()), 0);
    EXPECT_FALSE(prompt.active_self());
}
