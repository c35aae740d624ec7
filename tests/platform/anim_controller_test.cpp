// Animation controllers driven through real frames: states, transitions on parameters and
// exit times, layer blending, marked frames in scaled time, speed, property tracks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_system.h"
#include "platform/anim/animator.h"
#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"

using namespace tl;

namespace {

// Animation events reach components on the animator's own object, so this sits beside the Animator
// on the same object. Name and frame are kept together so that a test can compare order, count and
// timing in one go.
struct EventLog : ComponentT<EventLog> {
    std::vector<std::pair<std::string, int64_t>> seen;  // name, frame
    void on_animation_event(const std::string& name) override {
        seen.emplace_back(name, object().engine().time().frame_count);
    }
};

struct Tint : ComponentT<Tint> {
    Color color = Color::white();
};

// Builds the small hierarchy Rig/Arm/Hand. Clips name their targets by path below the animated
// object, so the tracks in these tests say "Arm" and "Arm/Hand" and never mention the rig.
class AnimTest : public ::testing::Test {
protected:
    AnimTest() : rt({}) {
        rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
        rt.engine().load_scene_now(0);
        rig = &rt.engine().create_object("Rig");
        arm = &rt.engine().create_object("Arm", rig);
        hand = &rt.engine().create_object("Hand", arm);
    }
    // Finish the controller before calling this, since the animator takes it as a pointer to
    // const. Call it once per test: a second call would point log at another EventLog.
    Animator& attach(std::shared_ptr<const AnimatorController> c) {
        log = &rig->add_component<EventLog>();
        return rig->add_component<Animator>(std::move(c));
    }
    Runtime rt;
    Object* rig = nullptr;
    Object* arm = nullptr;
    Object* hand = nullptr;
    EventLog* log = nullptr;
};

// The single key keeps Arm at x for the whole clip, so reading Arm's x tells which state posed it.
// The length changes nothing in the pose, but exit times and normalized time are measured against
// it.
std::shared_ptr<const AnimationClip> hold(const char* name, float x, float length = 1, bool loop = true) {
    return ClipBuilder(name).loop(loop).length(length).position("Arm", {{0, {x, 0, 0}}}).build();
}

}  // namespace

TEST_F(AnimTest, ParametersTriggersAndExitTimesMoveBetweenStates) {
    auto c = std::make_shared<AnimatorController>();
    // The default of -1 keeps the Equals 0 transition from firing before the test sets the
    // parameter; with a default of 0 the first check for Idle would fail.
    c->add_parameter("Set", ParamType::Int, -1);
    c->add_parameter("Kick", ParamType::Trigger);
    c->add_parameter("Tired", ParamType::Bool);
    const int base = c->add_layer("Base");
    c->add_state(base, "Idle", hold("Idle", 0));
    c->add_state(base, "Run", hold("Run", 1));
    c->add_state(base, "Shoot", hold("Shoot", 2, 0.5f, false));
    c->add_state(base, "Rest", hold("Rest", 3));
    c->add_any_state_transition(base, "Run").when("Set", Cond::Equals, 0);
    c->add_any_state_transition(base, "Rest").when("Tired", Cond::If);
    c->add_transition(base, "Run", "Shoot").when_trigger("Kick");
    // Exit times are fractions of the clip, so 1.0 means the end of the half-second Shoot clip,
    // not one second.
    c->add_transition(base, "Shoot", "Idle").exit_at(1.0f);
    Animator& a = attach(c);

    rt.step_frame();
    EXPECT_EQ(a.current_state(), "Idle");
    EXPECT_FLOAT_EQ(arm->local_position().x, 0);

    a.set_integer("Set", 0);
    rt.step_frame();
    EXPECT_EQ(a.current_state(), "Run");
    // Set is still 0 here, so the from-any-state condition stays true in each of these frames. If
    // it restarted Run, normalized time would stay near 0 instead of reaching about half of the
    // one-second clip.
    rt.step_seconds(0.5f);
    EXPECT_EQ(a.current_state(), "Run") << "a from-any-state transition does not restart its own target";
    EXPECT_GT(a.normalized_time(), 0.4f);
    EXPECT_FLOAT_EQ(arm->local_position().x, 1);

    a.set_trigger("Kick");
    rt.step_frame();
    EXPECT_EQ(a.current_state(), "Shoot");
    a.set_integer("Set", 5);  // leaves the Run condition, so Shoot can finish
    // 0.45 s is short of the 0.5 s clip's end, and the further 0.1 s below carries the state past
    // it.
    rt.step_seconds(0.45f);
    EXPECT_EQ(a.current_state(), "Shoot");
    rt.step_seconds(0.1f);
    EXPECT_EQ(a.current_state(), "Idle") << "the shot leaves when it has played to its end";

    // Going back to Run makes the Run to Shoot transition possible again. The second frame gives a
    // Kick that was still pending the chance to fire.
    a.set_integer("Set", 0);
    rt.step_frame();
    EXPECT_EQ(a.current_state(), "Run");
    rt.step_frame();
    EXPECT_EQ(a.current_state(), "Run") << "the trigger was used up by the first shot";

    // Both from-any-state conditions now hold, as Set is still 0. Run was added first, but it is
    // the current state, so its transition is passed over and Rest is taken.
    a.set_bool("Tired", true);
    rt.step_frame();
    EXPECT_EQ(a.current_state(), "Rest");
    EXPECT_FLOAT_EQ(arm->local_position().x, 3);
}

TEST_F(AnimTest, PlayStartsAStateFromItsStartAndIgnoresUnknownNames) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->add_layer("Base");
    c->add_state(base, "Idle", hold("Idle", 0));
    // Arm moves 4 units in 2 seconds, so x is twice the state time: 2 after one second, 1 after
    // half a second.
    c->add_state(base, "Sweep",
                 ClipBuilder("Sweep").interpolation(Interp::Linear).position("Arm", {{0, {0, 0, 0}}, {2, {4, 0, 0}}}).build());
    Animator& a = attach(c);
    a.play("Sweep");
    rt.step_seconds(1.0f);
    EXPECT_NEAR(arm->local_position().x, 2.0f, 1e-3);
    a.play("Sweep");
    rt.step_seconds(0.5f);
    EXPECT_NEAR(arm->local_position().x, 1.0f, 1e-3) << "played again from its start";
    // The third argument is a fraction of the clip. One frame of 1/60 s in a 2 s clip then adds
    // 1/120 to it.
    a.play("Sweep", 0, 0.75f);
    rt.step_frame();
    EXPECT_NEAR(a.normalized_time(), 0.75f + 1.0f / 120.0f, 1e-3);

    const size_t lines = rt.engine().log().lines().size();
    a.play("Nope");
    EXPECT_EQ(a.current_state(), "Sweep");
    EXPECT_EQ(rt.engine().log().lines().size(), lines + 1);
}

TEST_F(AnimTest, LayersBlendOverTheBodyByTheirWeight) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->add_layer("Base");
    const int limb = c->add_layer("Limb", 0.0f);
    c->add_state(base, "Stand", hold("Stand", 0));
    c->add_state(limb, "Reach",
                 ClipBuilder("Reach").loop().length(1).position("Arm", {{0, {8, 0, 0}}}).euler("Arm/Hand", {{0, {0, 0, 90}}}).build());
    // The base layer has no track for Hand, so this rotation is what the limb layer blends from.
    // It is set before the animator is attached.
    hand->set_local_euler({0, 0, 10});
    Animator& a = attach(c);

    struct Case {
        float weight, arm_x, hand_z;
    };
    // At weight 0.25 Arm goes to 0 + 0.25 * 8 = 2 and Hand to 10 + 0.25 * (90 - 10) = 30. The
    // closing case repeats weight 0 to show that earlier blends leave nothing behind in the pose.
    for (const Case& k : {Case{0, 0, 10}, Case{1, 8, 90}, Case{0.25f, 2, 30}, Case{0, 0, 10}}) {
        a.set_layer_weight(limb, k.weight);
        rt.step_frame();
        EXPECT_NEAR(arm->local_position().x, k.arm_x, 1e-4) << "weight " << k.weight;
        EXPECT_NEAR(hand->local_euler().z, k.hand_z, 1e-2) << "weight " << k.weight;
    }
    a.set_layer_weight(0, 0.0f);
    EXPECT_EQ(a.layer_weight(0), 1.0f) << "the body always counts fully";
}

TEST_F(AnimTest, MarkedFramesFireAtTheirScaledTimeOncePerLoop) {
    // At scale 2.6 a frame covers about 0.043 s of game time, so the marked times fall between
    // frames. Each pass has its own Runtime, so frame count and time scale start afresh.
    for (float scale : {1.0f, 2.6f}) {
        SCOPED_TRACE(scale);
        Runtime local({});
        local.engine().register_scene(0, "S", [](Engine&, Scene&) {});
        local.engine().load_scene_now(0);
        local.engine().time().time_scale = scale;
        Object& o = local.engine().create_object("O");
        auto& seen = o.add_component<EventLog>();
        auto c = std::make_shared<AnimatorController>();
        const int base = c->add_layer("Base");
        // The first state has no clip, so no event can be logged before Loop is played.
        c->add_state(base, "Idle", nullptr);
        c->add_state(base, "Loop", ClipBuilder("Loop").loop().length(1).event(0.55f, "Mark").event(0, "Top").build());
        auto& a = o.add_component<Animator>(c);
        local.step_frame();
        a.play("Loop");
        const int64_t start = local.engine().time().frame_count;
        // Dividing by the scale gives 2.5 s of game time in both passes: enough for three Tops and
        // two Marks, and short of the third Mark at 2.55.
        local.step_seconds(2.5f / scale);

        // The frame in which the scaled state time first reaches each marked time.
        auto frame_at = [&](double t) { return start + static_cast<int64_t>(std::ceil(t / (scale / 60.0) - 1e-6)); };
        // Mark at 0.55 is due 33 frames after start at scale 1, and at scale 2.6 after 0.55 /
        // 0.0433 = 12.7, so 13 frames. The small subtraction in frame_at keeps an exact 33 from
        // rounding up to 34. The first Top is written out as start + 1 because frame_at(0) would
        // give start itself, before Loop has had a frame.
        const std::vector<std::pair<std::string, int64_t>> expected{
            {"Top", start + 1},     {"Mark", frame_at(0.55)}, {"Top", frame_at(1.0)},
            {"Mark", frame_at(1.55)}, {"Top", frame_at(2.0)}};
        EXPECT_EQ(seen.seen, expected);
    }
}

TEST_F(AnimTest, SpeedZeroFreezesPoseAndMarkedFrames) {
    auto c = std::make_shared<AnimatorController>();
    const int base = c->add_layer("Base");
    c->add_state(base, "Meter",
                 ClipBuilder("Meter").loop().interpolation(Interp::Linear)
                     .position("Arm", {{0, {0, 0, 0}}, {1, {10, 0, 0}}})
                     .event(0.5f, "Zone")
                     .build());
    Animator& a = attach(c);
    rt.step_seconds(0.3f);
    const float x = arm->local_position().x;
    a.set_speed(0);
    // A full second at normal speed would cross the mark at 0.5, so an empty log proves that
    // events stop along with the pose.
    rt.step_seconds(1.0f);
    EXPECT_FLOAT_EQ(arm->local_position().x, x);
    EXPECT_TRUE(log->seen.empty());
    a.set_speed(1);
    // The clip goes on from 0.3 s, not from where it would have been, and reaches 0.55 s, passing
    // the mark once.
    rt.step_seconds(0.25f);
    ASSERT_EQ(log->seen.size(), 1u);
    EXPECT_EQ(log->seen[0].first, "Zone");
}

TEST_F(AnimTest, TracksDriveRectanglesAndRegisteredProperties) {
    // The clip's color track finds this property by the same string, so the two names must match.
    rt.get<AnimationSystem>().properties().add_color<Tint>(
        "Tint.color", [](const Tint& t) { return t.color; }, [](Tint& t, const Color& c) { t.color = c; });
    auto& rect = hand->add_component<RectTransform>();
    rect.set_anchored_position({0, 0});
    auto& tint = arm->add_component<Tint>();

    auto c = std::make_shared<AnimatorController>();
    const int base = c->add_layer("Base");
    c->add_state(base, "Idle", nullptr);
    c->add_state(base, "Wipe",
                 ClipBuilder("Wipe").interpolation(Interp::Linear)
                     .anchored_position("Arm/Hand", {{0, {0, 0}}, {1, {1080, -200}}})
                     .size_delta("Arm/Hand", {{0, {100, 100}}, {1, {300, 100}}})
                     .color("Arm", "Tint.color", {{0, Color(1, 1, 1, 1)}, {1, Color(0, 0, 0, 0)}})
                     .build());
    Animator& a = attach(c);
    a.play("Wipe");
    // Halfway through the one-second clip each track is at the mean of its two keys, for example a
    // width of (100 + 300) / 2 = 200.
    rt.step_seconds(0.5f);
    EXPECT_NEAR(rect.anchored_position().x, 540, 0.5f);
    EXPECT_NEAR(rect.anchored_position().y, -100, 0.5f);
    EXPECT_NEAR(rect.size_delta().x, 200, 0.5f);
    EXPECT_NEAR(tint.color.a, 0.5f, 1e-3);

    // Idle has no clip and so writes nothing itself; the values seen next come from the animator
    // putting back what it found.
    a.play("Idle");
    rt.step_frame();
    EXPECT_FLOAT_EQ(tint.color.a, 1.0f) << "a property no state animates returns to its first value";
    EXPECT_FLOAT_EQ(rect.anchored_position().x, 0);
}

TEST_F(AnimTest, SwitchingOffAndOnStartsOverAndClonesPoseTheirOwnChildren) {
    auto c = std::make_shared<AnimatorController>();
    c->add_parameter("Go", ParamType::Bool);
    const int base = c->add_layer("Base");
    c->add_state(base, "Idle", hold("Idle", 0));
    c->add_state(base, "Walk", hold("Walk", 5));
    c->add_any_state_transition(base, "Walk").when("Go", Cond::If);
    Animator& a = attach(c);
    a.set_bool("Go", true);
    rt.step_frame();
    ASSERT_EQ(a.current_state(), "Walk");
    rig->set_active(false);
    rt.step_frame();
    rig->set_active(true);
    // Checked before another frame runs: the state and the parameters are both reset by the switch
    // itself.
    EXPECT_EQ(a.current_state(), "Idle");
    EXPECT_FALSE(a.get_bool("Go"));

    Object& tpl = rt.engine().create_template("Model");
    rt.engine().create_object("Arm", &tpl);
    // Go is false by default, so only this play call can bring the copy to Walk. The copy's pose
    // shows that instantiate carries it over, and that "Arm" is looked up below the copy and not
    // below the template.
    tpl.add_component<Animator>(c).play("Walk");
    Object& copy = rt.engine().instantiate(tpl);
    rt.step_frame();
    EXPECT_FLOAT_EQ(copy.child(0)->local_position().x, 5);
    EXPECT_FLOAT_EQ(tpl.child(0)->local_position().x, 0) << "the template is never posed";
}

TEST(AnimCurve, KeysTravelLinearlySmoothlyOrInSteps) {
    // The two equal keys at 1 and 2 form a plateau, where a smooth curve could overshoot. Times
    // outside the keys take the nearest end key, so both t = 9 and t = -1 give 0.
    const std::vector<ClipKey> keys{{0, Vec4(0)}, {1, Vec4(10, 0, 0, 0)}, {2, Vec4(10, 0, 0, 0)}, {3, Vec4(0)}};
    struct Case {
        Interp interp;
        float t, expected;
    };
    for (const Case& k : {Case{Interp::Linear, 0.25f, 2.5f}, Case{Interp::Step, 0.99f, 0}, Case{Interp::Smooth, 0.5f, 5},
                          Case{Interp::Smooth, 1.5f, 10}, Case{Interp::Linear, 9, 0}, Case{Interp::Linear, -1, 0}}) {
        // Interpolation is stored in each key, so every case changes a copy and leaves keys at its
        // default for the smooth curve below.
        std::vector<ClipKey> ks = keys;
        for (auto& key : ks) key.interp = k.interp;
        EXPECT_NEAR(KeyCurve(1, ks).sample(k.t).x, k.expected, 1e-4) << "t " << k.t;
    }
    // A smooth curve through a plateau never leaves the keyed range.
    KeyCurve smooth(1, keys);
    for (float t = 0; t <= 3; t += 0.01f) {
        EXPECT_LE(smooth.sample(t).x, 10.0f + 1e-4f);
        EXPECT_GE(smooth.sample(t).x, -1e-4f);
    }
}
