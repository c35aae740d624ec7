// Holding the screen in training: the effort ladder, the cool-down, the rest of a tired
// player and what ends it.
#include <cmath>

#include "training_fixture.h"

namespace {

// Where a ladder of M steps changes the balls and the sweat.
struct Ladder {
    int M;
    int water, sweat, gold;  // the counts at which each begins
};

void PrintTo(const Ladder& l, std::ostream* os) { *os << "M=" << l.M; }

class EffortLadderTest : public TrainingTest, public ::testing::WithParamInterface<Ladder> {};

float scale_now() { return tl::engine().time().time_scale; }

tl::Object& effort_gauge() { return *tl::engine().find_path("Canvas/TrainingScreen/Effort"); }
float gauge_fill() { return effort_gauge().find_child("Bar")->find_child("Fill")->get_component<tl::Image>()->fill_amount(); }
bool tired_mark() { return effort_gauge().find_child("Tired")->active_self(); }

}  // namespace

TEST_P(EffortLadderTest, EachStepRaisesBallsSkinAndSpeedUntilThePlayerTires) {
    const Ladder& l = GetParam();
    enter_training(kAttacker);
    Player& p = *Player::instance;
    p.maxClickCount = l.M;
    MidfielderBehaviour& m = performer(kAttacker);
    const tl::Color start = m.startColor;
    down({540, 1000});
    for (int k = 1; k < l.M; ++k) {
        SCOPED_TRACE(k);
        for (int f = 0; f < 30 && p.clickCount < k; ++f) frames(1);
        ASSERT_EQ(p.clickCount, k);
        EXPECT_FLOAT_EQ(scale_now(), static_cast<float>(k) / static_cast<float>(l.M) + 1.7f);
        EXPECT_EQ(m.ballSpawnType, k >= l.gold ? 2 : k >= l.water ? 1 : 0);
        EXPECT_EQ(m.minBallSpawn, 2);
        EXPECT_EQ(m.maxBallSpawn, 3);
        EXPECT_EQ(m.sweatFx->is_playing(), k >= l.sweat);
        // The pointer stays down but no step counts for a moment, so that the skin's
        // colour animation of this step runs to its end.
        p.rampTraining = false;
        seconds(0.25f);
        const float fade = 1 - static_cast<float>(k) / static_cast<float>(l.M);
        const tl::Color want = k >= l.water ? tl::Color(0.75f, fade, fade, 1) : start;
        const tl::Color skin = m.skinMat->material().color;
        EXPECT_NEAR(skin.r, want.r, 1e-4f);
        EXPECT_NEAR(skin.g, want.g, 1e-4f);
        EXPECT_NEAR(skin.b, want.b, 1e-4f);
        ASSERT_EQ(p.clickCount, k);
        EXPECT_NEAR(gauge_fill(), static_cast<float>(k) / static_cast<float>(l.M), 0.04f) << "the screen's gauge";
        p.rampTraining = true;
    }
    const float top = scale_now();
    for (int f = 0; f < 30 && p.currentlyTraining; ++f) frames(1);
    EXPECT_FALSE(p.currentlyTraining) << "the M-th step tires him";
    EXPECT_TRUE(m.tired());
    EXPECT_EQ(p.clickCount, 0);
    EXPECT_NEAR(scale_now(), top, 0.05f) << "the speed comes down from where it stood";
    up();
}

INSTANTIATE_TEST_SUITE_P(Ladders, EffortLadderTest, ::testing::Values(Ladder{10, 2, 5, 7}, Ladder{12, 3, 6, 9}),
                         [](const ::testing::TestParamInfo<Ladder>& info) { return "M" + std::to_string(info.param.M); });

TEST_F(TrainingTest, ReleaseCoolsTheCounterDownRoundedUpAndAPressResumesFromThere) {
    enter_training(kAttacker);
    Player& p = *Player::instance;
    MidfielderBehaviour& m = performer(kAttacker);
    p.maxClickCount = 10;  // the counts below are a ten-step ladder's
    const int M = p.maxClickCount;
    down({540, 1000});
    for (int f = 0; f < 120 && p.clickCount < 7; ++f) frames(1);
    ASSERT_EQ(p.clickCount, 7);
    ASSERT_TRUE(m.sweatFx->is_playing());
    up();
    EXPECT_TRUE(p.cooling);
    EXPECT_EQ(m.ballSpawnType, 0);
    EXPECT_EQ(m.minBallSpawn, 1);
    EXPECT_EQ(m.maxBallSpawn, 1);
    // The held speed was 7/M + 1.7; the release frame already runs the cool-down from 7/M + 1.
    EXPECT_LE(scale_now(), 1.7f + 1e-4f) << "a release drops the speed by 0.7 at once";
    EXPECT_GT(scale_now(), 1.6f);
    // Every frame of the cool-down: the counter is the falling value rounded up, and the
    // speed is that value over M plus one.
    bool sweatStopped = false;
    for (int f = 0; f < 24; ++f) {
        frames(1);
        const float value = (scale_now() - 1) * static_cast<float>(M);
        EXPECT_EQ(p.clickCount, static_cast<int>(std::ceil(value - 1e-4f))) << "frame " << f << " at " << value;
        EXPECT_EQ(m.sweatFx->is_playing(), p.clickCount >= M / 2) << "the sweat stops below M/2, frame " << f;
        sweatStopped |= !m.sweatFx->is_playing();
    }
    EXPECT_TRUE(sweatStopped);
    const int reached = p.clickCount;
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, 5);

    // Pressed again: the counter holds its rounded-up value until the next step adds one.
    down({540, 1000});
    for (int f = 0; f < 30 && p.cooling; ++f) {
        EXPECT_EQ(p.clickCount, reached) << "a press stops the cool-down where it stands";
        frames(1);
    }
    EXPECT_EQ(p.clickCount, reached + 1);
    EXPECT_FLOAT_EQ(scale_now(), static_cast<float>(reached + 1) / static_cast<float>(M) + 1.7f);
    up();
}

namespace {

struct Rest {
    const char* name;
    bool heldThrough;   // the pointer stays down from the tiring step to the end of the rest
    bool stoppedAfter1s;  // a stop without restart one second into the rest
    bool restarts;
};

void PrintTo(const Rest& r, std::ostream* os) { *os << r.name; }

class RestTest : public TrainingTest, public ::testing::WithParamInterface<Rest> {};

}  // namespace

TEST_P(RestTest, ATiredPlayerRestsFiveSecondsThenTrainsAgainUnlessStopped) {
    const Rest& r = GetParam();
    enter_training(kAttacker);
    Player& p = *Player::instance;
    MidfielderBehaviour& m = performer(kAttacker);
    down({540, 1000});
    for (int f = 0; f < 240 && p.currentlyTraining; ++f) frames(1);
    ASSERT_TRUE(m.tired());
    const double tiredAt = rt->engine().time().time;
    frames(1);
    EXPECT_TRUE(tired_mark()) << "the screen says he rests";
    if (!r.heldThrough) up();
    if (r.stoppedAfter1s) {
        seconds(1);
        p.StopInputTween(false, 0);
    }
    double restartedAt = 0;
    for (int f = 0; f < 600 && restartedAt == 0; ++f) {
        frames(1);
        if (p.currentlyTraining) restartedAt = rt->engine().time().time;
    }
    if (!r.restarts) {
        EXPECT_EQ(restartedAt, 0) << "no restart";
        EXPECT_FALSE(tired_mark());
        EXPECT_EQ(m.object().get_component<tl::Animator>()->current_state(0), "CardIdle");
        EXPECT_FLOAT_EQ(scale_now(), 1.0f);
        if (r.heldThrough) up();
        return;
    }
    ASSERT_GT(restartedAt, 0);
    EXPECT_NEAR(restartedAt - tiredAt, 5.0, 0.05) << "five seconds of game time";
    EXPECT_FLOAT_EQ(scale_now(), 1.0f);
    EXPECT_FALSE(m.tired());
    EXPECT_EQ(p.clickCount, 0);
    EXPECT_EQ(p.rampTraining, r.heldThrough);
    seconds(0.25f);
    EXPECT_FALSE(tired_mark());
    EXPECT_EQ(p.clickCount, r.heldThrough ? 1 : 0) << "held at the end of the rest, the effort rises at once";
    if (r.heldThrough) up();
}

INSTANTIATE_TEST_SUITE_P(Cases, RestTest,
                         ::testing::Values(Rest{"HeldThrough", true, false, true},
                                           Rest{"ReleasedDuringTheRest", false, false, true},
                                           Rest{"StoppedDuringTheRest", true, true, false}),
                         [](const ::testing::TestParamInfo<Rest>& info) { return std::string(info.param.name); });
