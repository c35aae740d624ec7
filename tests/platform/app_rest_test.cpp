// When the window may sleep: what the services report after a frame, and a loop that
// sleeps the way the window does (frames as long as the sleeps), so that timers are seen
// to fire on time while no frame runs in between.
#include <gtest/gtest.h>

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
