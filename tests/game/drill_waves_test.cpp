// Waves of drill balls: how many a wave holds, where it sits in the list of live balls,
// and which balls tiredness and a cancel take away.
#include <set>

#include "drill_fixture.h"
#include "training/game_field.h"

TEST_F(DrillTest, AWaveHoldsMinToMaxBallsAndTakesTheTailOfTheList) {
    enter_training(kAttacker);
    hold_drill(kAttacker);
    MidfielderBehaviour& p = performer(kAttacker);
    struct Case {
        int min, max;
    };
    for (const Case c : {Case{1, 1}, Case{2, 3}, Case{3, 3}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        p.minBallSpawn = c.min;
        p.maxBallSpawn = c.max;
        std::vector<tl::Ref<Ball>> wave;
        std::set<int> sizes;
        for (int i = 0; i < 40; ++i) {
            const size_t before = wave.size();
            const int end = p.endIdx;
            p.BallSpawn({2, 0, 0}, wave);
            const int n = static_cast<int>(wave.size() - before);
            EXPECT_EQ(p.startIdx, end);
            EXPECT_EQ(p.endIdx, end + n);
            sizes.insert(n);
        }
        std::set<int> expected;
        for (int n = c.min; n <= c.max; ++n) expected.insert(n);
        EXPECT_EQ(sizes, expected);
        for (const auto& b : wave) tl::engine().destroy(b->object());
        p.CancelTraining();
        frames(1);
    }
}

// Every drill that throws waves keeps the count of live balls in endIdx while they come
// and go, and every ball that ends its route has paid its experience once.
class DrillWavesTest : public DrillTest, public testing::WithParamInterface<int> {};

TEST_P(DrillWavesTest, TheWaveRangeFollowsSpawnsAndArrivalsAndEveryBallPaysOnce) {
    const int slot = GetParam();
    enter_training(slot);
    hold_drill(slot);
    MidfielderBehaviour& p = performer(slot);
    p.minBallSpawn = 2;
    p.maxBallSpawn = 3;
    const int expBefore = total_exp(record(slot));
    Player::instance->StartInputTween(slot);
    std::set<uint32_t> seen;  // every ball, by its slot generation
    for (const auto& b : p.instantiatedBalls) seen.insert(b.id().generation);
    size_t alive = p.instantiatedBalls.size();
    int ended = 0;
    for (int f = 0; f < 60 * 12; ++f) {
        frames(1);
        ASSERT_EQ(p.endIdx, static_cast<int>(p.instantiatedBalls.size())) << "frame " << f;
        size_t fresh = 0;
        for (const auto& b : p.instantiatedBalls) {
            ASSERT_TRUE(b);
            if (seen.insert(b.id().generation).second) {
                fresh += 1;
            }
        }
        // Right after its spawn a wave is exactly the range [startIdx, endIdx); older balls
        // that end later shift it down the list without moving startIdx.
        if (fresh > 0) {
            EXPECT_EQ(static_cast<int>(fresh), p.endIdx - p.startIdx) << "frame " << f;
        }
        ended += static_cast<int>(alive + fresh - p.instantiatedBalls.size());
        alive = p.instantiatedBalls.size();
    }
    EXPECT_GE(seen.size(), 8u);
    EXPECT_GT(ended, 0);
    // Plain balls only (the pointer never went down): one point a ball. A ball pays when
    // it arrives and ends a little later, so a few may have paid and not yet ended.
    const int paid = total_exp(record(slot)) - expBefore;
    EXPECT_GE(paid, ended);
    EXPECT_LE(paid, ended + static_cast<int>(alive));
}

INSTANTIATE_TEST_SUITE_P(Positions, DrillWavesTest,
                         testing::Values(DrillTest::kAttacker, DrillTest::kMidfielder, DrillTest::kKeeper),
                         [](const auto& info) {
                             return info.param == DrillTest::kAttacker     ? std::string("Shooting")
                                    : info.param == DrillTest::kMidfielder ? std::string("Passing")
                                                                           : std::string("Saving");
                         });

TEST_F(DrillTest, ABallTypeChangeReachesOnlyLaterWaves) {
    enter_training(kAttacker);
    hold_drill(kAttacker);
    MidfielderBehaviour& p = performer(kAttacker);
    p.StartShoot();
    ASSERT_EQ(p.instantiatedBalls.size(), 1u);
    const tl::Ref<Ball> plain = p.instantiatedBalls[0];
    p.ballSpawnType = 2;
    p.UltimateShootBall();
    ASSERT_EQ(p.instantiatedBalls.size(), 2u);
    const tl::Ref<Ball> gold = p.instantiatedBalls[1];
    EXPECT_EQ(plain->expAmount, 1);
    EXPECT_EQ(gold->expAmount, 3);
    EXPECT_FALSE(plain->object().child(1)->active_self());
    EXPECT_TRUE(gold->object().child(1)->active_self());

    // Both arrive 1.5 s after their spawn; stop the drill's next waves from joining in.
    const int before = total_exp(record(kAttacker));
    p.MakeTired(PositionEnum::Atk);
    EXPECT_EQ(p.instantiatedBalls.size(), 0u) << "both were still rolling to the kicking spot";
    frames(1);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(gold);
    EXPECT_EQ(total_exp(record(kAttacker)), before);
}

TEST_F(DrillTest, TirednessTakesOnlyTheBallsThatAreNotYetOnTheirWay) {
    enter_training(kAttacker);
    hold_drill(kAttacker);
    MidfielderBehaviour& p = performer(kAttacker);
    p.minBallSpawn = p.maxBallSpawn = 3;
    p.StartShoot();
    const std::vector<tl::Ref<Ball>> wave = p.instantiatedBalls;
    ASSERT_EQ(wave.size(), 3u);
    // The first ball reaches the kicking spot after 0.5 s, the others 0.2 s apart.
    seconds(0.6f);
    ASSERT_TRUE(wave[0]->isTravelling);
    ASSERT_FALSE(wave[1]->isTravelling);
    ASSERT_FALSE(wave[2]->isTravelling);

    const int before = total_exp(record(kAttacker));
    p.MakeTired(PositionEnum::Atk);
    EXPECT_TRUE(p.tired());
    ASSERT_EQ(p.instantiatedBalls.size(), 1u);
    EXPECT_EQ(p.instantiatedBalls[0], wave[0]);
    EXPECT_EQ(p.startIdx, 0);
    EXPECT_EQ(p.endIdx, 3) << "the wave range is left as it was";
    frames(1);
    EXPECT_TRUE(wave[0]);
    EXPECT_FALSE(wave[1]);
    EXPECT_FALSE(wave[2]);

    // A tired player spawns no waves; the shot in flight still lands and pays.
    p.UltimateShootBall();
    EXPECT_EQ(p.instantiatedBalls.size(), 1u);
    seconds(2.5f);
    EXPECT_FALSE(wave[0]);
    EXPECT_TRUE(p.instantiatedBalls.empty());
    EXPECT_EQ(p.endIdx, 2);
    EXPECT_EQ(total_exp(record(kAttacker)), before + 1);
}

TEST_F(DrillTest, CancellingTakesEveryBallAndResetsTheJugglingBall) {
    enter_training(kAttacker);
    hold_drill(kAttacker);
    MidfielderBehaviour& p = performer(kAttacker);
    p.minBallSpawn = p.maxBallSpawn = 3;
    p.ballSpawnType = 1;
    p.StartShoot();
    const std::vector<tl::Ref<Ball>> wave = p.instantiatedBalls;
    p.ownBall().ChangeBallType(2);
    p.ownBall().currentPos = 3;
    seconds(0.6f);
    ASSERT_TRUE(wave[0]->isTravelling);

    const int before = total_exp(record(kAttacker));
    p.CancelTraining();
    EXPECT_TRUE(p.instantiatedBalls.empty());
    EXPECT_EQ(p.startIdx, 0);
    EXPECT_EQ(p.endIdx, 0);
    EXPECT_EQ(p.ballSpawnType, 0);
    EXPECT_EQ(p.maxBallSpawn, 1);
    frames(1);
    for (const auto& b : wave) EXPECT_FALSE(b);
    seconds(2.5f);
    EXPECT_EQ(total_exp(record(kAttacker)), before) << "a cancelled shot pays nothing";

    Ball& own = p.ownBall();
    EXPECT_EQ(own.expAmount, 1);
    EXPECT_EQ(own.currentPos, 0);
    EXPECT_FALSE(own.object().active_self());
    EXPECT_EQ(own.object().local_position(), tl::Vec3(0, 0, 1));
    EXPECT_FALSE(own.object().child(1)->active_self());
}
