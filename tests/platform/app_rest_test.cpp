// When the window may sleep: what the services report after a frame, and a loop that
// sleeps the way the window does (frames as long as the sleeps), so that timers are seen
// to fire on time while no frame runs in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/app/window_loop.h"
#include "platform/tween/tween.h"
#include "tween_fixture.h"

namespace tl::testing {
namespace {

class RestTest : public TweenTest {
protected:
    // One frame, then the sleep the window would take after it (the picture unchanged).
    double frame_and_rest(float dt = Time::kFixedStep) {
        rt().step_frame(dt);
        return SdlWindow::rest_after_frame(rt().rest(), false, still_++);
    }
    // Runs like the window for `seconds` of real time: each frame lasts as long as the
    // sleep before it. Returns the number of frames run.
    int run_sleeping(double seconds) {
        int n = 0;
        double dt = Time::kFixedStep;
        for (double t = 0; t < seconds; t += dt, ++n) {
            const double sleep = frame_and_rest(static_cast<float>(dt));
            dt = sleep > 0 ? sleep : Time::kFixedStep;
        }
        return n;
    }
    int still_ = 0;
};

TEST_F(RestTest, NothingToDoSleepsAsLongAsAllowed) {
    frames(1);
    const Rest r = rt().rest();
    EXPECT_FALSE(r.busy);
    EXPECT_FALSE(r.looping);
    EXPECT_EQ(r.due, Rest::kForever);
    EXPECT_EQ(SdlWindow::rest_after_frame(r, false, 0), SdlWindow::kLongestSleep);
    EXPECT_EQ(SdlWindow::rest_after_frame(r, true, 0), 0) << "a new picture is followed by another frame";
}

TEST_F(RestTest, TimersComeDueInRealSecondsAndFireWhileTheWindowSleeps) {
    double fired_at = -1;
    delay(1.3f, [&] { fired_at = rt().engine().time().unscaled_time; });
    frames(1);
    const Rest r = rt().rest();
    EXPECT_FALSE(r.busy) << "a timer alone needs no frames";
    EXPECT_NEAR(r.due, 1.3 - Time::kFixedStep, 1e-4);

    const int frames_run = run_sleeping(2.0);
    EXPECT_NEAR(fired_at, 1.3, Time::kFixedStep + 1e-3);
    EXPECT_LT(frames_run, 12) << "the loop slept between the frames";

    // Game time runs faster: a scaled timer comes due sooner in real time.
    rt().engine().time().time_scale = 2;
    delay(1.0f, [] {});
    frames(1);
    EXPECT_NEAR(rt().rest().due, (1.0 - 2 * Time::kFixedStep) / 2, 1e-4);
}

TEST_F(RestTest, RunningAnimationsKeepFramesComing) {
    Object& o = make("Box");
    const struct {
        const char* what;
        int loops;
        float start_delay;
        bool busy, looping;
    } cases[] = {
        {"a finite animation", 1, 0, true, false},
        {"an endless loop", -1, 0, false, true},
        {"an animation still in its delay", 1, 5, false, false},
    };
    for (const auto& c : cases) {
        kill_all_tweens();
        move_to(o, {1, 2, 3}, 1.0f).loops(c.loops).delay(c.start_delay);
        frames(1);
        const Rest r = rt().rest();
        EXPECT_EQ(r.busy, c.busy) << c.what;
        EXPECT_EQ(r.looping, c.looping) << c.what;
    }
    // An endless loop keeps the window awake only while the picture changes.
    Rest looping;
    looping.looping = true;
    looping.due = 0.8;
    EXPECT_EQ(SdlWindow::rest_after_frame(looping, false, 0), 0);
    EXPECT_EQ(SdlWindow::rest_after_frame(looping, false, SdlWindow::kStillFrames), SdlWindow::kLongestSleep);
}

TEST_F(RestTest, ASteppedFadeSleepsBetweenItsStepsAndEachArrivesOnTime) {
    // An endless yoyo fade of 0.5 s each way in 16 steps, eased (out-quad) as the game's fades.
    constexpr double kHalf = 0.5;
    constexpr int kSteps = 16;
    const double start = rt().engine().time().unscaled_time;
    std::vector<std::pair<double, float>> shown;  // (the fade's time, value) of every change
    animate(0.0f, 1.0f, static_cast<float>(kHalf), [&](float v) {
        if (shown.empty() || shown.back().second != v) shown.emplace_back(rt().engine().time().unscaled_time - start, v);
    }).loops(-1, Loop::Yoyo).steps(kSteps);
    frames(1);
    EXPECT_FALSE(rt().rest().busy);
    EXPECT_FALSE(rt().rest().looping) << "a stepped fade says when its next step is due";

    const int frames_run = run_sleeping(2 * kHalf);
    // The shade due at time t, and the times at which it changes (where the eased value
    // 1 - (1 - p)² crosses the middle between two steps).
    auto shade_at = [](double t) {
        const double in = std::fmod(t, 2 * kHalf);
        const double p = in < kHalf ? in / kHalf : 2 - in / kHalf;
        return std::round((1 - (1 - p) * (1 - p)) * kSteps) / kSteps;
    };
    std::vector<double> changes;
    for (int k = 1; k <= kSteps; ++k) changes.push_back((1 - std::sqrt(1 - (k - 0.5) / kSteps)) * kHalf);
    for (int k = kSteps - 1; k >= 0; --k) changes.push_back(2 * kHalf - (1 - std::sqrt(1 - (k + 0.5) / kSteps)) * kHalf);
    for (const auto& [t, v] : shown) EXPECT_NEAR(v, shade_at(t), 1e-6) << "the shade shown at " << t;
    for (const double due : changes) {
        const bool arrived = std::any_of(shown.begin(), shown.end(), [due](const auto& s) {
            return s.first >= due - 1e-4 && s.first < due + Time::kFixedStep + 1e-4;
        });
        EXPECT_TRUE(arrived) << "the shade due at " << due << " came within a frame";
    }
    EXPECT_LT(frames_run, 60) << "the loop slept between the steps";

    // The window: the frame that shows a due step sleeps on to the next one; any other new
    // picture, or one while a loop runs, is followed by another frame.
    Rest r;
    r.due = 0.03;
    EXPECT_EQ(SdlWindow::rest_after_frame(r, true, 0, true), r.due);
    EXPECT_EQ(SdlWindow::rest_after_frame(r, true, 0, false), 0);
    Rest looping = r;
    looping.looping = true;
    EXPECT_EQ(SdlWindow::rest_after_frame(looping, true, 0, true), 0);
}

TEST_F(RestTest, AnIdleLoopKeepsNoWindowAwake) {
    Tween t = animate(0.0f, 1.0f, 1.0f, [](float) {}).loops(-1);
    frames(1);
    EXPECT_TRUE(rt().rest().looping);
    t.idle(true);
    frames(1);
    EXPECT_FALSE(rt().rest().looping) << "caught up: the next input wakes it";
    EXPECT_FALSE(rt().rest().busy);
    t.idle(false);
    frames(1);
    EXPECT_TRUE(rt().rest().looping);
}

TEST_F(RestTest, InputAndAppEventsNeedTheNextFrame) {
    frames(1);
    rt().input().feed_pointer_down({10, 10});
    EXPECT_TRUE(rt().rest().busy) << "a press not seen yet";
    frames(1);
    EXPECT_TRUE(rt().rest().busy) << "the frame of the press";
    frames(1);
    EXPECT_FALSE(rt().rest().busy) << "a pointer held still";
    rt().queue_focus(false);
    EXPECT_TRUE(rt().rest().busy);
}

}  // namespace
}  // namespace tl::testing
