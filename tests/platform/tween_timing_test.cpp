// When animations step: delays, loops, zero lengths, the time scale, the first step of an
// animation and the order of callbacks.
#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace tl;
using tl::testing::TweenTest;

// Runs tweens and timers frame by frame through the TweenTest fixture and checks the frame at
// which values change and callbacks fire. A frame counts as a sixtieth of a second, so the frame
// counts are durations times 60. The callbacks write into locals of the test that starts them, and
// the assertions read those locals between calls to frames. Several checks come in pairs one frame
// apart, to pin the boundary from both sides.
TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    float value = 0;
    int reads = 0, writes = 0;
    to([&] { ++reads; return value; }, [&](float v) { ++writes; value = v; }, 10.0f, 1.0f)
        .ease(Ease::Linear)
        .delay(0.5f);
    frames(29);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(writes, 0);
    value = 4;  // moved during the delay: the animation starts from here
    frames(1);
    EXPECT_EQ(reads, 1);
    // Half of the run from the value read when the delay ended: 4 + (10 - 4) × 0.5 = 7.
    frames(30);
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    frames(30);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(reads, 1);
}

namespace {

struct LoopCase {
    const char* name;
    int count;
    Loop type;
    Ease ease;
    int frames;
    float value;
    int loop_ends;
    bool completed;
};

// A value from 0 to 1 over 1 s.
const LoopCase kLoopCases[] = {
    {"restart, inside the second play", 3, Loop::Restart, Ease::Linear, 90, 0.5f, 1, false},
    {"restart, all three plays", 3, Loop::Restart, Ease::Linear, 180, 1.0f, 3, true},
    {"yoyo, on the way back", 2, Loop::Yoyo, Ease::Linear, 75, 0.75f, 1, false},
    {"yoyo, back at the start", 2, Loop::Yoyo, Ease::Linear, 120, 0.0f, 2, true},
    {"yoyo, odd count ends at the end", 3, Loop::Yoyo, Ease::Linear, 180, 1.0f, 3, true},
    {"yoyo plays the ease backwards", 2, Loop::Yoyo, Ease::InQuad, 75, 0.5625f, 1, false},
    {"endless restart", -1, Loop::Restart, Ease::Linear, 150, 0.5f, 2, false},
    {"endless yoyo", -1, Loop::Yoyo, Ease::Linear, 195, 0.75f, 3, false},
};

}  // namespace

TEST_F(TweenTest, LoopsRestartOrYoyoAndCountTheirEnds) {
    for (const LoopCase& c : kLoopCases) {
        SCOPED_TRACE(c.name);
        // Outside the range 0 to 1, so a setter that never ran cannot pass.
        float value = -1;
        int loop_ends = 0, completions = 0;
        Tween t = animate(0.0f, 1.0f, 1.0f, [&](float v) { value = v; })
                      .ease(c.ease)
                      .loops(c.count, c.type)
                      .on_step_complete([&] { ++loop_ends; })
                      .on_complete([&] { ++completions; });
        frames(c.frames);
        EXPECT_NEAR(value, c.value, 1e-3f);
        EXPECT_EQ(loop_ends, c.loop_ends);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        EXPECT_EQ(t.active(), !c.completed);
        // Some rows are still running here; their callbacks refer to locals of this pass and must
        // not run in the next one.
        t.kill();
    }
}

TEST_F(TweenTest, ZeroLengthAnimationsCompleteAtTheirFirstStep) {
    float value = 0;
    int completions = 0;
    animate(0.0f, 5.0f, 0.0f, [&](float v) { value = v; }).on_complete([&] { ++completions; });
    int later = 0;
    // The delay of 0.1 s is six frames: five pass without the callback and the sixth brings it.
    animate(0.0f, 1.0f, 0.0f, [](float) {}).delay(0.1f).on_complete([&] { ++later; });
    frames(1);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
    frames(4);
    EXPECT_EQ(later, 0);
    frames(1);
    EXPECT_EQ(later, 1);
    frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(later, 1);
}

TEST_F(TweenTest, TheTimeScaleShortensRealTimeUnlessTheAnimationIsUnscaled) {
    struct Case {
        const char* name;
        bool unscaled;
        bool timer;
        int frames_to_finish;
    };
    // At 2.6 a second of game time passes in 60 / 2.6 = 23.1 frames.
    const Case cases[] = {
        {"scaled animation", false, false, 24},
        {"scaled timer", false, true, 24},
        {"unscaled animation", true, false, 60},
    };
    rt().engine().time().time_scale = 2.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool done = false;
        Tween t = c.timer ? delay(1.0f, [&] { done = true; })
                          : animate(0.0f, 1.0f, 1.0f, [](float) {}).on_complete([&] { done = true; });
        t.unscaled(c.unscaled);
        // One frame short of the end: 23 × 2.6 / 60 = 0.997 s when scaled, 59 / 60 = 0.983 s when
        // unscaled.
        frames(c.frames_to_finish - 1);
        EXPECT_FALSE(done);
        frames(1);
        EXPECT_TRUE(done);
    }
}

namespace {

// Starts an animation in its first update, as game components do.
struct Starter : ComponentT<Starter> {
    // Must be set before the first update; the animation's lambda copies the pointer and does not
    // go back to the component for it.
    float* value = nullptr;
    void update() override {
        // Without this flag each update would start one more animation from 0.
        if (started_animation) return;
        started_animation = true;
        animate(0.0f, 60.0f, 1.0f, [v = value](float x) { *v = x; }).ease(Ease::Linear);
    }
    bool started_animation = false;
};

}  // namespace

TEST_F(TweenTest, AnAnimationStartedInAnUpdateStepsInThatFrameAndOneStartedInACallbackInTheNext) {
    float from_update = -1;
    make("starter").add_component<Starter>().value = &from_update;
    frames(1);
    EXPECT_NEAR(from_update, 1.0f, 1e-4f) << "one frame's step already";

    float from_callback = -1;
    // The timer ends in the next frame's step and starts the animation from inside it, so the -1
    // has to survive that frame.
    delay(0.0f, [&] { animate(0.0f, 60.0f, 1.0f, [&](float x) { from_callback = x; }).ease(Ease::Linear); });
    frames(1);
    EXPECT_EQ(from_callback, -1.0f) << "waits for the next frame";
    frames(1);
    EXPECT_NEAR(from_callback, 1.0f, 1e-4f);
}

TEST_F(TweenTest, CallbacksRunInTheOrderTheAnimationsWereStarted) {
    std::vector<std::string> log;
    auto logger = [&](const char* name) {
        return animate(0.0f, 1.0f, 1.0f, [](float) {}).on_update([&log, name] { log.push_back(name); });
    };
    Tween first = logger("first");
    logger("second");
    first.kill();
    frames(1);  // the stopped record goes back to the pool...
    logger("third");  // ...and is reused here, ahead of the others in the pool
    logger("fourth");
    // Drops the entry that "second" wrote while the pool was being prepared.
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "third", "fourth"}));

    // Completions keep the same order when animations end in the same frame.
    log.clear();
    std::vector<std::string> done;
    // Equal delays end in the same frame, so only the order of starting can separate the three.
    for (const char* name : {"a", "b", "c"}) delay(0.5f, [&done, name] { done.push_back(name); });
    frames(30);
    EXPECT_EQ(done, (std::vector<std::string>{"a", "b", "c"}));
}
