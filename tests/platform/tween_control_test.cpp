// Stopping and completing: one animation, every animation of an object, every animation of
// the game; objects going away; stale handles; changes made from inside callbacks.
#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace tl;
using tl::testing::TweenTest;
using tl::testing::vec_near;

namespace {

// Steps animations in frames of 1/60 s and checks what stopping them does to their values, their
// completion callbacks and the records behind them. A table covers kill and complete on a single
// animation; the later tests widen this to one object, the whole game, destroyed objects and calls
// made from inside callbacks. The tests usually run on past the time an animation would have
// ended, so that one which was not really stopped gives itself away through a counter or a moved
// value.
struct StopCase {
    const char* name;
    bool complete;  // complete() rather than kill()
    // Total runs, where -1 repeats without end. Two yoyo runs are one forward and one back, so
    // they finish at 0.
    int count;
    Loop type;
    float delay;
    int frames_before;
    float value_after;  // of an animation from 0 to 1 over 1 s, linear
    bool completion_ran;
};

// After 90 frames (1.5 s) an endless yoyo is halfway through its second run, heading back: kill
// leaves it at 0.5, while complete takes it to that run's end, 0. An endless restart at the same
// moment completes to 1.
const StopCase kStopCases[] = {
    {"kill stops where it stands", false, 1, Loop::Restart, 0, 30, 0.5f, false},
    {"complete jumps to the end", true, 1, Loop::Restart, 0, 30, 1.0f, true},
    {"complete during the delay", true, 1, Loop::Restart, 2, 30, 1.0f, true},
    {"complete finite yoyo ends at the start", true, 2, Loop::Yoyo, 0, 30, 0.0f, true},
    {"complete endless restart ends this loop", true, -1, Loop::Restart, 0, 90, 1.0f, true},
    {"complete endless yoyo on its way back", true, -1, Loop::Yoyo, 0, 90, 0.0f, true},
    {"kill endless yoyo on its way back", false, -1, Loop::Yoyo, 0, 90, 0.5f, false},
};

}  // namespace

TEST_F(TweenTest, KillStopsWithoutCompletingAndCompleteFinishesBeforeItReturns) {
    for (const StopCase& c : kStopCases) {
        SCOPED_TRACE(c.name);
        // Outside the range 0 to 1, so a setter that never ran cannot pass for a result.
        float value = -1;
        int completions = 0;
        Tween t = to([&] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                      .ease(Ease::Linear)
                      .loops(c.count, c.type)
                      .delay(c.delay)
                      .on_complete([&] { ++completions; });
        frames(c.frames_before);
        if (c.complete) {
            t.complete();
        } else {
            t.kill();
        }
        // No frame is stepped between the stop and these checks, so complete() must write the end
        // value and run the callback before it returns.
        EXPECT_FALSE(t.active());
        EXPECT_NEAR(value, c.value_after, 1e-4f);
        EXPECT_EQ(completions, c.completion_ran ? 1 : 0);
        // Two more seconds also outlast the 2 s delay of the third case, so an animation left
        // waiting would start to move here.
        frames(120);
        EXPECT_NEAR(value, c.value_after, 1e-4f) << "nothing moves afterwards";
        EXPECT_EQ(completions, c.completion_ran ? 1 : 0);
    }
}

TEST_F(TweenTest, AHandleToAFinishedAnimationNeverTouchesTheRecordsNextAnimation) {
    bool first_done = false;
    Tween first = delay(0.1f, [&] { first_done = true; });
    // 0.1 s is six frames; the seventh leaves room for rounding.
    frames(7);
    ASSERT_TRUE(first_done);
    EXPECT_FALSE(first.active());

    // The pool hands the freed record out again here.
    int second_done = 0;
    Tween second = delay(1.0f, [&] { ++second_done; });
    // Each call through the stale handle would show if it reached the second animation: kill or
    // complete would end it early, the delay or endless loop would keep it from finishing in 60
    // frames, and the callback would add 100.
    first.kill();
    first.complete();
    first.ease(Ease::Linear).delay(5).loops(-1).on_complete([&] { second_done += 100; });
    EXPECT_TRUE(second.active());
    frames(60);
    EXPECT_EQ(second_done, 1);
    EXPECT_FALSE(Tween().active());
}

TEST_F(TweenTest, StoppingByObjectOnlyTouchesThatObjectsAnimations) {
    Object& a = make("a");
    Object& b = make("b");
    int a_done = 0, loose_done = 0;
    std::vector<std::string> b_done;
    move_to(a, {10, 0, 0}, 1.0f).on_complete([&] { ++a_done; });
    scale_to(a, 2.0f, 1.0f).on_complete([&] { ++a_done; });
    move_to(b, {0, 10, 0}, 1.0f).on_complete([&] { b_done.push_back("move"); });
    scale_to(b, 3.0f, 1.0f).on_complete([&] { b_done.push_back("scale"); });
    delay(1.0f, [&] { ++loose_done; });
    frames(30);

    const Vec3 a_stopped = a.position();
    EXPECT_EQ(kill_tweens(a), 2);
    EXPECT_EQ(kill_tweens(b, true), 2);
    EXPECT_EQ(b_done, (std::vector<std::string>{"move", "scale"})) << "completed at once, in start order";
    EXPECT_TRUE(vec_near(b.position(), {0, 10, 0}));
    // Brings the total to 70 frames, past the 1 s length, so the animations of a would have
    // completed by now had they survived. The unbound delay must still complete.
    frames(40);
    EXPECT_EQ(a_done, 0);
    EXPECT_TRUE(vec_near(a.position(), a_stopped));
    EXPECT_EQ(loose_done, 1);
    EXPECT_EQ(kill_tweens(a), 0);
}

TEST_F(TweenTest, StoppingEveryAnimationOfTheGame) {
    Object& a = make("a");
    int completions = 0;
    move_to(a, {10, 0, 0}, 1.0f).on_complete([&] { ++completions; });
    delay(1.0f, [&] { ++completions; });
    animate(0, 10, 1.0f, [](int) {}).loops(-1);
    frames(10);
    EXPECT_EQ(tweens().active_count(), 3u);
    kill_all_tweens();
    EXPECT_EQ(tweens().active_count(), 0u);
    frames(60);
    EXPECT_EQ(completions, 0);

    move_to(a, {0, 0, 0}, 1.0f).on_complete([&] { ++completions; });
    delay(1.0f, [&] { ++completions; });
    // Here both callbacks must have run by the time the call returns, and the object stands at its
    // target without another frame.
    kill_all_tweens(true);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(vec_near(a.position(), {0, 0, 0}));
}

TEST_F(TweenTest, AnimationsBoundToADestroyedObjectStopWithoutCompleting) {
    Object& parent = make("parent");
    Object& child = make("child", &parent);
    Object& other = make("other");
    float bound_value = 0;
    int completions = 0;
    move_to(parent, {5, 0, 0}, 1.0f).on_complete([&] { ++completions; });
    rotate_local_to(child, Vec3{0, 90, 0}, 1.0f).on_complete([&] { ++completions; });
    animate(0.0f, 1.0f, 1.0f, [&](float v) { bound_value = v; }).bind(child).on_complete([&] { ++completions; });
    move_to(other, {5, 0, 0}, 1.0f).on_complete([&] { completions += 100; });
    frames(20);

    rt().engine().destroy(parent);
    // The count is checked after one more frame, and the value read then is the last one the bound
    // animation may write.
    frames(1);
    EXPECT_EQ(tweens().active_count(), 1u) << "the parent's, the child's and the bound one stopped";
    const float stopped = bound_value;
    frames(60);
    // Exactly 100 means the unrelated object's move completed and none of the three stopped ones
    // did.
    EXPECT_EQ(completions, 100);
    EXPECT_EQ(bound_value, stopped);
}

TEST_F(TweenTest, CallbacksMayStopAndStartAnimations) {
    // A tween that stops itself from its own step.
    int steps = 0, completions = 0;
    // Declared before it is assigned because the update callback captures it by reference and
    // kills through it.
    Tween self;
    self = animate(0.0f, 1.0f, 1.0f, [](float) {})
               .on_update([&] {
                   if (++steps == 10) self.kill();
               })
               .on_complete([&] { ++completions; });

    // A field that each completion refills with the next animation, as game classes do.
    Tween field;
    int legs = 0;
    // A std::function, since the lambda has to call itself by name. It runs at 0.25, 0.5 and 0.75
    // s; the third time it only kills the finished handle and starts nothing, which leaves the
    // field inactive.
    std::function<void()> next_leg = [&] {
        field.kill();
        if (++legs < 3) field = delay(0.25f, [&] { next_leg(); });
    };
    field = delay(0.25f, [&] { next_leg(); });

    // A callback that stops everything, then starts one more.
    bool survivor_done = false;
    // The new delay starts after the sweep at 2 s and must outlive it, ending at 2.5 s, the 150th
    // frame stepped below (60 + 90).
    delay(2.0f, [&] {
        kill_all_tweens();
        delay(0.5f, [&] { survivor_done = true; });
    });
    // A callback that completes another animation.
    std::vector<std::string> order;
    Tween inner = delay(10.0f, [&] { order.push_back("inner"); });
    delay(0.5f, [&] {
        inner.complete();
        order.push_back("outer");
    });

    frames(60);
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(legs, 3);
    EXPECT_FALSE(field.active());
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    frames(90);
    EXPECT_TRUE(survivor_done);
    EXPECT_EQ(tweens().active_count(), 0u);
}

TEST_F(TweenTest, FinishedRecordsAreReusedSoThePoolStopsGrowing) {
    auto round = [&] {
        for (int i = 0; i < 300; ++i) animate(0.0f, 1.0f, 0.1f, [](float) {}).on_complete([] {});
        frames(7);
        EXPECT_EQ(tweens().active_count(), 0u);
    };
    round();
    // The first round sets the pool's size for 300 animations at once. Without reuse the five
    // further rounds would need up to 1500 more records.
    const size_t pool = tweens().pool_size();
    for (int i = 0; i < 5; ++i) round();
    EXPECT_EQ(tweens().pool_size(), pool);
}
