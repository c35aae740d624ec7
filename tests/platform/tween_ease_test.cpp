// Easing: every named ease through a real animation, the default ease and authored curves.
#include <cmath>

#include "tween_fixture.h"

using namespace tl;
using tl::testing::TweenTest;

namespace {

// Compares easing results with known numbers, first through running animations and then on curves
// alone. Each table row is played as a 1 s animation from 0 to 1 and read at frames 15, 30 and 60,
// so the value seen is the eased time itself. The curve tests need no runtime and call evaluate
// directly, until the last one hands a curve to an animation as its ease.
struct EaseCase {
    Ease ease;
    float quarter;  // eased value at a quarter of the time
    float half;
};

// The in-out eases all pass 0.5 at half time, so the quarter column is what tells them apart. For
// example InOutCubic gives 4 × 0.25³ = 0.0625 there, and OutQuad gives 1 - 0.75² = 0.4375.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InCirc, 0.0317542f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
};

}  // namespace

TEST_F(TweenTest, EveryEaseShapesTheAnimationAndEndsExactly) {
    ASSERT_EQ(std::size(kEaseCases), static_cast<size_t>(kEaseCount)) << "a case for every ease";
    for (const EaseCase& c : kEaseCases) {
        SCOPED_TRACE(std::string(ease_info(c.ease).name));
        EXPECT_EQ(evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(evaluate(c.ease, 1.0f), 1.0f);
        // The raw function may miss 1 by rounding, whereas evaluate() has to hit both ends
        // exactly.
        EXPECT_NEAR(ease_info(c.ease).fn(1.0f), 1.0f, 1e-6f);

        float value = -1;
        bool done = false;
        animate(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).ease(c.ease).on_complete([&] { done = true; });
        frames(15);
        EXPECT_NEAR(value, c.quarter, 1e-4f);
        frames(15);
        EXPECT_NEAR(value, c.half, 1e-4f);
        // Frame 59 must still be running and frame 60 must complete, with the end value written
        // exactly.
        frames(29);
        EXPECT_FALSE(done);
        frames(1);
        EXPECT_TRUE(done);
        EXPECT_EQ(value, 1.0f);
    }
}

TEST_F(TweenTest, DefaultEaseIsQuadraticEaseOut) {
    float value = 0;
    // The getter returns the moving value, so the start has to be read once and kept: 8 × (1 -
    // 0.5²) = 6 counts from 0.
    to([&] { return value; }, [&](float v) { value = v; }, 8.0f, 1.0f);
    frames(30);
    EXPECT_NEAR(value, 6.0f, 1e-3f);
}

TEST(AnimationCurve, HermiteSegmentsUseTheKeysTangents) {
    const AnimationCurve flat = AnimationCurve::ease_in_out(0, 0, 1, 1);
    // With flat tangents the segment is 3t² - 2t³, which is 0.1875 - 0.03125 at a quarter.
    EXPECT_NEAR(flat.evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.evaluate(0.5f), 0.5f, 1e-6f);

    const AnimationCurve line = AnimationCurve::linear(0, 2, 2, 6);
    EXPECT_NEAR(line.evaluate(0.5f), 3.0f, 1e-5f);

    // Leaving the first key with slope 2 bulges the segment upward.
    const AnimationCurve steep{{0, 0, 0, 2}, {1, 1, 0, 0}};
    // The outgoing slope of 2 adds 2 × 0.125 to the 0.5 of a flat segment.
    EXPECT_NEAR(steep.evaluate(0.5f), 0.75f, 1e-6f);

    // Outside the keys the curve holds its end values; an empty curve reads 0.
    EXPECT_EQ(flat.evaluate(-3.0f), 0.0f);
    EXPECT_EQ(flat.evaluate(4.0f), 1.0f);
    EXPECT_EQ(AnimationCurve().evaluate(0.5f), 0.0f);
}

TEST(AnimationCurve, KeysStaySortedAndAKeyAtTheSameTimeReplacesTheOld) {
    AnimationCurve c;
    c.add_key({1, 1});
    c.add_key({0, 0});
    c.add_key({0.5f, 2});
    c.add_key({0.5f, 3});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[1].value, 3.0f);
    EXPECT_EQ(c.keys()[2].time, 1.0f);
    EXPECT_EQ(c.evaluate(0.5f), 3.0f);
}

TEST_F(TweenTest, AnAuthoredCurveEasesTheAnimationAndMayOvershoot) {
    const AnimationCurve overshoot{{0, 0}, {0.5f, 1.5f}, {1, 1}};
    float value = 0;
    animate(0.0f, 10.0f, 1.0f, [&](float v) { value = v; }).ease(overshoot);
    frames(30);
    // The middle key's 1.5 is not clamped to 1, so the value passes its target of 10 before coming
    // back.
    EXPECT_NEAR(value, 15.0f, 1e-3f);
    frames(30);
    EXPECT_NEAR(value, 10.0f, 1e-5f);
}
