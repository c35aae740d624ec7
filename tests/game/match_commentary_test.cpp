// The commentated match: the ball's drift and the taps against it, goals on each line,
// the commentary and the kick-offs.
#include "game_fixture.h"
#include "match/match_script.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"

class CommentaryTest : public GameTest {
protected:
    void SetUp() override {
        start(1, 2);
        script = find("MatchScript")->get_component<MatchScript>();
        ASSERT_NE(script, nullptr);
    }
    float ball_x() const { return script->ball->rect()->anchored_position().x; }
    void put_ball(float x) { script->ball->rect()->set_anchored_position({x, 0}); }
    float line(const tl::Ref<tl::Object>& goal) const { return goal->rect()->anchored_position().x; }
    void tap_area() { tap(centre(script->taptapArea->object())); }
    // Seconds until the tap area takes taps again.
    float until_kick_off() {
        float t = 0;
        while (!script->taptapArea->interactable() && t < 10) {
            rt->step_frame();
            t += tl::Time::kFixedStep;
        }
        return t;
    }
    int count_log(const std::string& text) const {
        int n = 0;
        for (const auto& l : rt->engine().log().lines()) n += l == text;
        return n;
    }
    MatchScript* script = nullptr;
};

TEST_F(CommentaryTest, TheFirstKickOffTakesNoTapBeforeThePlayersAreReady) {
    // Taps while the kick-off line is still being typed do nothing.
    EXPECT_FALSE(script->taptapArea->interactable());
    for (int i = 0; i < 3; ++i) {
        tap_area();
        seconds(0.2f);
    }
    EXPECT_NE(script->speaker->text(), "PLAYERS ARE READY FOR SANTRA KICK");
    EXPECT_EQ(script->value, 0);
    EXPECT_EQ(ball_x(), 0);
    // Once it is all there, a tap starts play.
    EXPECT_GT(until_kick_off(), 0.1f);
    EXPECT_EQ(script->speaker->text(), "PLAYERS ARE READY FOR SANTRA KICK");
    tap_area();
    EXPECT_LT(script->value, 0);
}

TEST_F(CommentaryTest, TheBallWaitsForTheFirstTapAndTheOpponentsAttackWaitsToo) {
    seconds(1.2f);
    EXPECT_EQ(script->speaker->text(), "PLAYERS ARE READY FOR SANTRA KICK");
    EXPECT_TRUE(script->taptapArea->interactable());
    EXPECT_EQ(script->scoreBoard->text(), "0 - 0");
    rt->input().feed_key(tl::Key::E);
    seconds(1);
    EXPECT_EQ(ball_x(), 0);
    EXPECT_EQ(script->value, 0);

    // A tap pushes right by the tap power; the drift is back to the red team's within 3 s.
    tap_area();
    EXPECT_NEAR(script->value, -0.3f, 0.03f);
    EXPECT_GT(ball_x(), 0);
    seconds(3);
    EXPECT_FLOAT_EQ(script->value, 1);
    EXPECT_EQ(script->speaker->text(), "RED TEAM TRY OFFENSIVE GAMEPLAY");

    // Now the attack holds a six-fold drift until the next tap.
    rt->input().feed_key(tl::Key::E);
    rt->step_frame();
    EXPECT_EQ(script->value, 6);
    seconds(0.5f);
    EXPECT_EQ(script->speaker->text(), "RED TEAM ATTACKS NOW!");
}

TEST_F(CommentaryTest, OnlyABallPastAGoalLineScoresAndTheKickOffComesLaterAfterAGoalAgainst) {
    seconds(1.2f);
    // On the line is no goal.
    put_ball(line(script->sagKale));
    frames(3);
    EXPECT_EQ(script->myScore, 0);
    put_ball(line(script->sagKale) + 1);
    rt->step_frame();
    EXPECT_EQ(script->myScore, 1);
    EXPECT_EQ(count_log("WE GOAL!"), 1);
    EXPECT_FALSE(script->taptapArea->interactable());
    const float ours = until_kick_off();
    EXPECT_EQ(script->scoreBoard->text(), "1 - 0");
    EXPECT_EQ(ball_x(), 0);
    EXPECT_EQ(script->value, 0);

    put_ball(line(script->solKale) - 1);
    rt->step_frame();
    EXPECT_EQ(script->enemyScore, 1);
    EXPECT_EQ(count_log("ENEMY GOAL!"), 1);
    const float theirs = until_kick_off();
    EXPECT_EQ(script->scoreBoard->text(), "1 - 1");
    // The goal line and then the kick-off line: 1 + 1 s after ours, 3 + 1 s after theirs.
    EXPECT_NEAR(ours, 2, 0.1f);
    EXPECT_NEAR(theirs, 4, 0.1f);
}

TEST_F(CommentaryTest, TheThirdKickOffAfterGoalsSaysFinishOnceAndPlayGoesOn) {
    seconds(1.2f);
    for (int goal = 1; goal <= 4; ++goal) {
        SCOPED_TRACE(goal);
        put_ball(line(script->sagKale) + 1);
        rt->step_frame();
        until_kick_off();
        EXPECT_EQ(script->bo5, goal);
        EXPECT_EQ(count_log("FINISH"), goal >= 3 ? 1 : 0);
    }
    EXPECT_EQ(script->myScore, 4);
    EXPECT_TRUE(script->taptapArea->interactable());
}
