// The juggling drill: every touch pays, the ball flies to the limb the touch picks, and
// how high it goes depends on where it comes from and where it goes. Also the ball that
// bounces between two anchors on its own.
#include <algorithm>
#include <map>

#include "drill_fixture.h"
#include "training/ball_behaviour.h"

namespace {

// Touch codes: 0 right foot, 1 head, 2 left foot, 3 left knee, 4 right knee.
bool is_foot(int code) { return code == 0 || code == 2; }
bool is_knee(int code) { return code == 3 || code == 4; }

struct Range {
    float lo, hi;
};

// The lift of a juggle above the straight line from where the ball was to the limb.
Range expected_lift(int from, int to) {
    if (to == 1) return {0.5f, 0.7f};  // onto the head: 0.3..0.5 plus 0.2, from anywhere
    if (from == 1) return {1.0f, 1.2f};  // off the head: 0.3..0.5 plus 0.7
    if (is_foot(to)) return {0.3f, 0.5f};
    return is_foot(from) ? Range{0.3f, 0.3f} : Range{0.15f, 0.15f};  // knees: a fixed short lift
}

// Limbs in the performer's list, by touch code.
constexpr int kLimbOf[5] = {1, 2, 0, 3, 4};

}  // namespace

TEST_F(DrillTest, EveryTouchPaysAndSendsTheBallToItsLimbAsHighAsTheMoveNeeds) {
    enter_training(kDefender, 3);
    MidfielderBehaviour& p = performer(kDefender);
    Ball& ball = p.ownBall();
    tl::Object& o = ball.object();
    ASSERT_TRUE(o.active_in_hierarchy()) << "a juggling defender shows his ball";

    struct Jump {
        int from = -1, to = -1;
        tl::Vec3 a, b;  // where the ball was and the limb it flies to, at the touch
        float lift = 0;
    };
    Jump jump;
    std::map<std::pair<int, int>, int> moves;  // (from, to) -> how often
    int touches = 0;
    int paid = total_exp(record(kDefender));
    int place = ball.currentPos;
    for (int f = 0; f < 60 * 40; ++f) {
        frames(1);
        const tl::Vec3 now = o.position();
        if (jump.to >= 0) {
            // Height over the line at the same share of the way, read from the ground
            // plane; a hop that lands where it left is measured from its start.
            const tl::Vec2 a(jump.a.x, jump.a.z), d = tl::Vec2(jump.b.x, jump.b.z) - a;
            if (glm::dot(d, d) < 0.02f * 0.02f) {
                jump.lift = std::max(jump.lift, now.y - std::max(jump.a.y, jump.b.y));
            } else {
                const float share = glm::dot(tl::Vec2(now.x, now.z) - a, d) / glm::dot(d, d);
                if (share > 0.02f && share < 0.98f)
                    jump.lift = std::max(jump.lift, now.y - (jump.a.y + (jump.b.y - jump.a.y) * share));
            }
        }
        const int total = total_exp(record(kDefender));
        if (total == paid) continue;
        // A touch: plain balls only (the pointer stays up), one point each.
        ASSERT_EQ(total, paid + 1) << "frame " << f;
        paid = total;
        if (jump.to >= 0 && jump.from >= 0) {
            const Range want = expected_lift(jump.from, jump.to);
            EXPECT_GE(jump.lift, want.lo - 0.02f) << jump.from << " -> " << jump.to;
            EXPECT_LE(jump.lift, want.hi + 0.02f) << jump.from << " -> " << jump.to;
            EXPECT_LT(glm::distance(now, jump.b), 0.02f) << "the ball reached the limb";
            moves[{jump.from, jump.to}] += 1;
        }
        touches += 1;
        EXPECT_EQ(ball.currentPos, ball.targetPos);
        jump = Jump{};
        jump.from = place;
        jump.to = ball.currentPos;
        jump.a = now;
        jump.b = p.uzuvList.at(static_cast<size_t>(kLimbOf[jump.to]))->position();
        place = ball.currentPos;
    }
    EXPECT_GE(touches, 70);
    // Every kind of move has been seen: onto the head, off the head, foot, knee.
    bool seen[4] = {};
    for (const auto& [move, n] : moves) {
        seen[0] |= move.second == 1;
        seen[1] |= move.first == 1 && move.second != 1;
        seen[2] |= is_knee(move.second) && is_foot(move.first);
        seen[3] |= is_knee(move.second) && is_knee(move.first);
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(DrillTest, ATouchPaysWithTheBallItWasAndThenTakesTheEffortsType) {
    enter_training(kDefender);
    MidfielderBehaviour& p = performer(kDefender);
    Ball& ball = p.ownBall();
    ASSERT_EQ(ball.expAmount, 1);
    p.ballSpawnType = 2;
    const int before = total_exp(record(kDefender));
    p.UltimateBounceBall();
    EXPECT_EQ(total_exp(record(kDefender)), before + 1);
    EXPECT_EQ(ball.expAmount, 3);
    EXPECT_TRUE(ball.object().child(1)->active_self()) << "gold sparkles";
    p.UltimateBounceBall();
    EXPECT_EQ(total_exp(record(kDefender)), before + 4);
}

TEST_F(DrillTest, ATiredDefenderDropsAPlainBallOntoTheGrassAndStopsJuggling) {
    enter_training(kDefender);
    MidfielderBehaviour& p = performer(kDefender);
    Ball& ball = p.ownBall();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        p.StartBallBounce();
        p.ballSpawnType = 1;
        p.UltimateBounceBall();
        ASSERT_EQ(ball.expAmount, 2);
        seconds(0.2f);
        p.MakeTired(PositionEnum::Def);
        EXPECT_EQ(ball.expAmount, 1);
        EXPECT_EQ(p.ballSpawnType, 0);
        const int paid = total_exp(record(kDefender));
        seconds(0.6f);
        const tl::Vec3 at = ball.object().local_position();
        EXPECT_NEAR(at.y, 0, 1e-4f);
        EXPECT_GE(at.x, -1);
        EXPECT_LE(at.x, 1);
        EXPECT_GE(at.z, 0);
        EXPECT_LE(at.z, 1);
        p.UltimateBounceBall();
        EXPECT_EQ(total_exp(record(kDefender)), paid) << "no touches while tired";
    }
}

TEST_F(DrillTest, ABouncingBallHopsBetweenItsTwoAnchorsForAsLongAsItLives) {
    start();
    tl::Engine& engine = rt->engine();
    tl::Object& left = engine.create_object("Left");
    left.set_position({-1, 0.5f, 0});
    tl::Object& right = engine.create_object("Right");
    right.set_position({1, 0.5f, 0});
    tl::Object& ball = engine.create_object("Ball");
    auto& bouncer = ball.add_component<BallBehaviour>();
    bouncer.uzuvList = {left, right};
    bouncer.SendBallToLimb();
    for (int hop = 0; hop < 4; ++hop) {
        SCOPED_TRACE(hop);
        seconds(0.25f);
        EXPECT_GT(ball.position().y, 0.5f) << "in the air between the anchors";
        seconds(0.25f);
        const tl::Object& anchor = hop % 2 == 0 ? right : left;
        EXPECT_LT(glm::distance(ball.position(), anchor.position()), 1e-3f);
    }
}
