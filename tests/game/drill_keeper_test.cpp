// The goalkeeper drill: how the keeper moves for a shot at each target, and the shots
// that he saves paying when they reach him.
#include <algorithm>

#include "drill_fixture.h"
#include "platform/anim/animator.h"
#include "training/game_field.h"

TEST_F(DrillTest, TheKeeperReactsToEachShotTargetByItsIndex) {
    enter_training(kKeeper);
    struct Reaction {
        int target;
        const char* state;  // on the body layer, once the reaction has begun
        float startsAfter;  // seconds before he leaves the ground or crouches
        float endX;         // where he lands, across the goal
        float peak;         // the height of his jump
    };
    const Reaction reactions[] = {
        {0, "GK Jump Right", 0.1f, -1, 0.6f},  {1, "GK Jump Right", 0, -1, 0.05f},
        {2, "GK Jump Left", 0.1f, 1, 0.6f},    {3, "GK Jump Left", 0, 1, 0.05f},
        {4, "GK Jump Up", 0.75f, 0, 0.3f},     {5, "GK Crouch", 0.3f, 0, 0},
        {6, "GK Idle", 0, 0, 0},               {7, "GK Idle", 0, 0, 0},
    };
    ASSERT_EQ(GameField::instance->goalieTargetPositions.size(), std::size(reactions));
    MidfielderBehaviour& p = performer(kKeeper);
    const tl::Animator& animator = *p.object().get_component<tl::Animator>();
    for (const Reaction& r : reactions) {
        SCOPED_TRACE(testing::Message() << "target " << r.target);
        hold_drill(kKeeper);
        p.StartSave();
        p.SpawnBallsThenSave(r.target);
        EXPECT_TRUE(p.instantiatedBalls.at(0)->isTravelling) << "a shot at the keeper flies from its spawn";
        const int exp = total_exp(record(kKeeper));
        float peak = 0;
        // Up to 1.15 s for a jump; a keeper who stays in his idle is watched only until
        // his idle throws the next shot, at 0.8 s.
        const int watch = r.peak > 0 ? 69 : 45;
        for (int f = 1; f <= watch; ++f) {
            frames(1);
            const float t = static_cast<float>(f) / 60.0f;
            const tl::Vec3 at = p.object().local_position();
            peak = std::max(peak, at.y);
            if (t < r.startsAfter - 0.02f) {
                EXPECT_EQ(at, tl::Vec3(0)) << "still at " << t << " s";
                if (r.target == 5) {
                    EXPECT_EQ(animator.current_state(0), "GK Idle");
                }
            } else if (t > r.startsAfter + 0.02f && t < 0.75f) {
                EXPECT_EQ(animator.current_state(0), r.state) << "at " << t << " s";
            }
        }
        EXPECT_NEAR(p.object().local_position().x, r.endX, 0.01f);
        EXPECT_NEAR(peak, r.peak, 0.02f);
        if (r.peak > 0) {
            EXPECT_GE(total_exp(record(kKeeper)), exp + 1) << "the shot reached him";
        }
    }
}

TEST_F(DrillTest, AWaveAtTheKeeperStartsHisReactionForEveryBall) {
    enter_training(kKeeper);
    hold_drill(kKeeper);
    MidfielderBehaviour& p = performer(kKeeper);
    p.minBallSpawn = p.maxBallSpawn = 3;
    p.StartSave();
    const int exp = total_exp(record(kKeeper));
    p.SpawnBallsThenSave(0);
    ASSERT_EQ(p.instantiatedBalls.size(), 3u);
    // The three reactions are one dive: he lands where one would have put him.
    seconds(1.15f);
    EXPECT_NEAR(p.object().local_position().x, -1, 0.01f);
    // The balls leave 0.2 s apart and fly for 1 s each.
    seconds(0.3f);
    EXPECT_EQ(total_exp(record(kKeeper)), exp + 3);
}

TEST_F(DrillTest, ATiredKeeperGoesHomeFiveSecondsAfterTiring) {
    enter_training(kKeeper);
    MidfielderBehaviour& p = performer(kKeeper);
    const tl::Animator& animator = *p.object().get_component<tl::Animator>();
    struct Case {
        float x;
        const char* state;  // 4.5 s after tiring
    };
    for (const Case c : {Case{-1, "GK Walk Right"}, Case{1, "GK Walk Left"}, Case{0.25f, "Tired"}}) {
        SCOPED_TRACE(c.x);
        hold_drill(kKeeper);
        p.StartSave();
        p.object().set_local_position({c.x, 0, 0});
        p.MakeTired(PositionEnum::GK);
        seconds(4.5f);
        frames(1);
        EXPECT_EQ(animator.current_state(0), c.state);
        seconds(0.5f);
        EXPECT_NEAR(glm::length(p.object().local_position()), 0, 1e-4f);
    }
}
