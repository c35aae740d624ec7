// The helpers that animate an object: positions, jumps, rotations, shakes, scale and the
// anchored position of a UI rectangle.
#include <vector>

#include "platform/core/rect_transform.h"
#include "tween_fixture.h"

using namespace tl;
using tl::testing::angle_between;
using tl::testing::TweenTest;
using tl::testing::vec_near;

// Runs each object helper on fresh objects and compares the transform with values worked out by
// hand, halfway and at the end. Where a point on the way is checked against an exact value the
// ease is linear, so 30 of 60 frames means half the path. Rotations are mostly compared by the
// angle between them, because a quaternion and its negative are the same orientation. The shake
// tests record a whole shake as rotations away from its start and then measure those.
TEST_F(TweenTest, PositionsMoveInWorldOrLocalSpace) {
    Object& parent = make("parent");
    parent.set_position({10, 0, 0});
    // The scale makes world and local results differ: world (20, 4, 0) is local (5, 2, 0) under
    // this parent, and local z 3 is world z 6.
    parent.set_local_scale(Vec3(2));
    Object& world = make("world", &parent);
    Object& local = make("local", &parent);
    move_to(world, {20, 4, 0}, 1.0f).ease(Ease::Linear);
    move_local_to(local, {0, 0, 3}, 1.0f).ease(Ease::Linear);
    frames(30);
    EXPECT_TRUE(vec_near(world.position(), {15, 2, 0}));
    EXPECT_TRUE(vec_near(local.local_position(), {0, 0, 1.5f}));
    frames(30);
    EXPECT_TRUE(vec_near(world.position(), {20, 4, 0}));
    EXPECT_TRUE(vec_near(world.local_position(), {5, 2, 0}));
    EXPECT_TRUE(vec_near(local.position(), {10, 0, 6}));
}

TEST_F(TweenTest, ScaleAndAnchoredPositionReachTheirEnds) {
    Object& canvas = make("canvas");
    canvas.add_component<RectTransform>().set_size_delta({1080, 1920});
    Object& panel = make("panel", &canvas);
    RectTransform& rect = panel.add_component<RectTransform>();
    scale_to(panel, {1.2f, 1.2f, 1}, 0.25f);
    anchor_to(rect, {0, -600}, 0.5f).ease(Ease::InOutSine);
    // Fifteen frames finish the 0.25 s scale while the anchor move is only halfway; the next
    // fifteen finish that.
    frames(15);
    EXPECT_TRUE(vec_near(panel.local_scale(), {1.2f, 1.2f, 1}));
    frames(15);
    EXPECT_EQ(rect.anchored_position(), Vec2(0, -600));
}

TEST_F(TweenTest, JumpsArcOverAnEasedLine) {
    struct Case {
        int jumps;
        float power;
        int frames;
        Vec3 expected;
    };
    // From (0, 0, 0) to (4, 2, -8) over 1 s, linear; the line's height is 2t.
    const Case cases[] = {
        {1, 1.0f, 15, {1, 0.5f + 0.75f, -2}},
        {1, 1.0f, 30, {2, 1 + 1, -4}},
        {2, 1.0f, 15, {1, 0.5f + 1, -2}},
        {2, 1.0f, 30, {2, 1, -4}},
        {1, -0.5f, 30, {2, 1 - 0.5f, -4}},
        {3, 1.0f, 60, {4, 2, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.jumps << " jumps, power " << c.power << ", frame " << c.frames);
        Object& ball = make("ball");
        jump_to(ball, {4, 2, -8}, c.power, c.jumps, 1.0f).ease(Ease::Linear);
        frames(c.frames);
        EXPECT_TRUE(vec_near(ball.position(), c.expected));
        // Most cases leave their jump unfinished; destroying the ball and stepping a frame ends it
        // before the next case starts.
        rt().engine().destroy(ball);
        frames(1);
    }
}

TEST_F(TweenTest, JumpsInLocalSpaceFollowTheParent) {
    Object& root = make("root");
    root.set_position({0, 0, 100});
    Object& ball = make("ball", &root);
    jump_local_to(ball, {2, 0, 0}, 0.5f, 1, 0.5f).ease(Ease::Linear);
    frames(15);
    // Halfway through the 0.5 s jump the ball is at its full height of 0.5 in the parent's space;
    // the end is checked in world space, where the parent's 100 is added.
    EXPECT_TRUE(vec_near(ball.local_position(), {1, 0.5f, 0}));
    frames(15);
    EXPECT_TRUE(vec_near(ball.position(), {2, 0, 100}));
}

TEST_F(TweenTest, EulerRotationsTakeTheShortWayOrWholeTurns) {
    const Vec3 up{0, 1, 0};
    Object& fast = make("fast");
    fast.set_local_euler({0, 350, 0});
    // The short way from 350 to 10 degrees is 20 degrees through 360, so halfway is no rotation at
    // all. Blending the plain numbers would pass 180 instead.
    rotate_local_to(fast, Vec3{0, 10, 0}, 1.0f).ease(Ease::Linear);

    Object& spin = make("spin");
    // 360 degrees is the same orientation as the start, so the short way would not move; this mode
    // has to keep the full angle.
    rotate_local_to(spin, Vec3{360, 0, 0}, 1.0f, Rotate::Beyond360).ease(Ease::Linear);

    Object& added = make("added");
    added.set_local_euler({0, 90, 0});
    // The added turn is about the object's own axes, which is why the expected values multiply it
    // on the right of the starting rotation: 45 degrees of it halfway, 90 at the end.
    rotate_local_to(added, Vec3{90, 0, 0}, 1.0f, Rotate::AddLocal).ease(Ease::Linear);

    frames(15);
    EXPECT_TRUE(vec_near(spin.local_rotation() * up, {0, 0, 1}, 1e-3f)) << "a quarter turn about x";
    frames(15);
    EXPECT_LT(angle_between(fast.local_rotation(), Quat(1, 0, 0, 0)), 0.01f) << "through 0, not 180";
    EXPECT_TRUE(vec_near(spin.local_rotation() * up, {0, -1, 0}, 1e-3f)) << "half a turn";
    EXPECT_LT(angle_between(added.local_rotation(), quat_from_euler({0, 90, 0}) * quat_from_euler({45, 0, 0})),
              0.01f);
    frames(30);
    EXPECT_LT(angle_between(fast.local_rotation(), quat_from_euler({0, 10, 0})), 0.01f);
    EXPECT_LT(angle_between(spin.local_rotation(), Quat(1, 0, 0, 0)), 0.01f) << "a whole turn comes home";
    EXPECT_LT(angle_between(added.local_rotation(), quat_from_euler({0, 90, 0}) * quat_from_euler({90, 0, 0})),
              0.01f);
}

TEST_F(TweenTest, QuaternionAndWorldRotations) {
    Object& parent = make("parent");
    parent.set_euler({0, 45, 0});
    Object& child = make("child", &parent);
    // The target is a world rotation, so under a parent already turned by 45 degrees the child
    // ends with a local turn of 45.
    rotate_to(child, Vec3{0, 90, 0}, 1.0f);
    Object& slerped = make("slerped");
    rotate_to(slerped, glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)), 1.0f).ease(Ease::Linear);
    frames(30);
    EXPECT_LT(angle_between(slerped.rotation(), glm::angleAxis(glm::radians(45.0f), Vec3(0, 0, 1))), 0.01f);
    frames(30);
    EXPECT_LT(angle_between(child.rotation(), quat_from_euler({0, 90, 0})), 0.01f);
    EXPECT_LT(angle_between(child.local_rotation(), quat_from_euler({0, 45, 0})), 0.01f);
}

namespace {

// The shake's rotations away from the start, one per frame of a 1 s shake.
std::vector<Quat> record_shake(Runtime& rt, Object& o, float randomness, bool fade) {
    // Taken before the shake begins, because every recorded rotation is measured from it.
    const Quat start = o.local_rotation();
    shake_rotation(o, 1.0f, 10.0f, 10, randomness, fade).ease(Ease::Linear);
    std::vector<Quat> out;
    for (int i = 0; i < 60; ++i) {
        rt.step_frame();
        // Removing the start on the left leaves just the swing, so an undisturbed object records
        // the identity.
        out.push_back(glm::inverse(start) * o.local_rotation());
    }
    return out;
}

float largest_angle(const std::vector<Quat>& swings, size_t from, size_t to) {
    float largest = 0;
    // The range excludes its end, and the end must not exceed the number of recorded frames.
    for (size_t i = from; i < to; ++i) largest = std::max(largest, angle_between(swings[i], Quat(1, 0, 0, 0)));
    return largest;
}

// The smallest |cos| between the rotation axes of the clearly visible swings.
float least_axis_agreement(const std::vector<Quat>& swings) {
    // Very small swings are left out because their axis is mostly rounding noise. If none is above
    // one degree, the result stays 1.
    std::vector<Vec3> axes;
    for (const Quat& q : swings)
        if (angle_between(q, Quat(1, 0, 0, 0)) > 1.0f) axes.push_back(glm::normalize(glm::axis(q)));
    float least = 1;
    for (const Vec3& a : axes)
        for (const Vec3& b : axes) least = std::min(least, std::abs(glm::dot(a, b)));
    return least;
}

}  // namespace

TEST_F(TweenTest, RotationShakesStayWithinTheirStrengthAndComeBack) {
    Object& cone = make("cone");
    cone.set_local_euler({-90, 0, 0});
    const Quat start = cone.local_rotation();
    float largest = 0;
    shake_rotation(cone, 0.5f, 10.0f, 5, 0.0f, true).on_update([&] {
        largest = std::max(largest, angle_between(start, cone.local_rotation()));
    });
    frames(30);
    EXPECT_GT(largest, 1.0f) << "it shook";
    // Ten degrees on each of three axes combine to at most 10 × √3, about 17.3.
    EXPECT_LE(largest, 10.0f * std::sqrt(3.0f) + 0.01f) << "no swing beyond the strength on any axis";
    EXPECT_LT(angle_between(cone.local_rotation(), start), 1e-3f) << "back where it started";
}

TEST_F(TweenTest, ShakeRandomnessTurnsTheSwingsAwayFromOneAxis) {
    // Fading is off so that late swings stay large enough to count towards the axes.
    const std::vector<Quat> straight = record_shake(rt(), make("straight"), 0.0f, false);
    const std::vector<Quat> wild = record_shake(rt(), make("wild"), 180.0f, false);
    EXPECT_GT(least_axis_agreement(straight), 0.98f) << "back and forth along one axis";
    EXPECT_LT(least_axis_agreement(wild), 0.8f);
}

TEST_F(TweenTest, ShakesThatFadeOutShrinkTowardsTheEnd) {
    const std::vector<Quat> steady = record_shake(rt(), make("steady"), 90.0f, false);
    const std::vector<Quat> fading = record_shake(rt(), make("fading"), 90.0f, true);
    EXPECT_GT(largest_angle(steady, 40, 55), 7.0f);
    // The fading shake is compared with its own first 15 frames, so the check does not depend on
    // how far the steady one happened to swing.
    EXPECT_LT(largest_angle(fading, 40, 55), 0.5f * largest_angle(fading, 0, 15));
}

TEST(TweenShake, TheSameSeedShakesTheSameWay) {
    auto shake_with_seed = [](uint64_t seed) {
        RuntimeOptions options;
        options.seed = seed;
        Runtime rt(options);
        rt.engine().register_scene(0, "Test", [](Engine&, Scene&) {});
        rt.engine().load_scene_now(0);
        // The rotations are returned by value and so outlast this runtime, which ends with the
        // lambda.
        return record_shake(rt, rt.engine().create_object("cone"), 90.0f, true);
    };
    const std::vector<Quat> a = shake_with_seed(7), b = shake_with_seed(7), c = shake_with_seed(8);
    ASSERT_EQ(a.size(), b.size());
    // Compared exactly: an equal seed must repeat the shake bit for bit, and no tolerance hides a
    // drift.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "frame " << i;
    EXPECT_GT(angle_between(a[10], c[10]), 0.1f);
}
