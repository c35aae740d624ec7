// Objects, components and the order of their lifecycle steps, driven through real frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"

using namespace tl;

namespace {

// Runs small scenes through a Runtime and checks which lifecycle steps happen, in what order and
// in which frame. Recorder components append "label:step" to the list behind this pointer, and the
// tests compare that whole list, usually clearing it first to drop the setup steps. The fixture
// sets the pointer before a test body and resets it afterwards; note() doesn't check it for null,
// so a Recorder may only run in between. Further tests cover handles, cloning, transforms, random
// numbers and component lookup by class.
std::vector<std::string>* g_events = nullptr;

struct Recorder : ComponentT<Recorder> {
    std::string label;
    void note(const char* what) { g_events->push_back(label + ":" + what); }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    // Noted only the first time, so the expected lists don't grow with the number of frames
    // stepped.
    void update() override {
        if (!updated_once) note("update");
        updated_once = true;
    }
    void late_update() override {
        if (!late_once) note("late");
        late_once = true;
    }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void on_app_pause(bool p) override { note(p ? "pause" : "resume"); }
    void on_app_quit() override { note("quit"); }
    bool updated_once = false, late_once = false;
};

// Handles for the cloning test: two point inside the template's own tree and must follow the copy,
// one points outside and must stay as it is.
struct Holder : ComponentT<Holder> {
    Ref<Object> inner;
    Ref<Recorder> inner_recorder;
    Ref<Object> outside;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    // The label is set only after add_component returns. That is early enough inside a scene
    // builder, since the create steps run once the builder is done. On an object that is already
    // live, steps run during add_component would carry an empty label, so tests that add there
    // clear the list before comparing.
    Recorder& add(Object& o, const char* label) {
        auto& r = o.add_component<Recorder>();
        r.label = label;
        return r;
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(CoreTest, SceneObjectsAreAllCreatedBeforeAnyStartsAndStartPrecedesUpdate) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [&](Engine& e, Scene&) {
        add(e.create_object("a"), "a");
        Object& b = e.create_object("b");
        // Switched off before the scene goes live, so "b" gets its create step but no enable,
        // start or update.
        b.set_active(false);
        add(b, "b");
        add(e.create_object("c"), "c");
    });
    rt.engine().load_scene_now(0);
    // Create and enable run object by object, in creation order. No start appears yet; it waits
    // for the first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:enable", "b:create", "c:create", "c:enable"}));
    events.clear();
    rt.step_frame();
    // Each phase finishes for all objects before the next begins: both starts, then both updates,
    // then both late updates.
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "c:start", "a:update", "c:update", "a:late", "c:late"}));
    events.clear();
    rt.engine().find_path("b")->set_active(true);
    rt.step_frame();
    // Enabling brings the start step that was held back, and it still comes before the first
    // update. "a" and "c" are silent because they note their updates once.
    EXPECT_EQ(events, (std::vector<std::string>{"b:enable", "b:start", "b:update", "b:late"}));
}

TEST_F(CoreTest, DestructionIsDeferredAndHandlesGoEmpty) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) { e.create_object("root"); });
    rt.engine().load_scene_now(0);
    Object& parent = rt.engine().create_object("p");
    Object& child = rt.engine().create_object("c", &parent);
    add(child, "c");
    Ref<Object> hp(parent), hc(child);
    Ref<Recorder> hr(child.get_component<Recorder>());
    rt.step_frame();
    events.clear();
    // Only the parent is destroyed by name; the child and its component have to go with it.
    rt.engine().destroy(parent);
    EXPECT_TRUE(hp && hc && hr) << "still there until the end of the frame";
    rt.step_frame();
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hr);
    EXPECT_EQ(hr.get(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"c:disable", "c:destroy"}));
}

TEST_F(CoreTest, SceneLoadReplacesTheSceneAndKeepsSurvivors) {
    Runtime rt({});
    Ref<Object> keeper;
    rt.engine().register_scene(0, "Zero", [&](Engine& e, Scene&) {
        Object& k = e.create_object("keeper");
        add(k, "k");
        add(e.create_object("zero"), "z");
        keeper = k;
    });
    rt.engine().register_scene(1, "One", [&](Engine& e, Scene&) { add(e.create_object("one"), "o"); });
    rt.engine().load_scene_now(0);
    // Must come before the next load, which destroys the objects not marked this way.
    rt.engine().dont_destroy_on_load(*keeper);
    rt.step_frame();
    events.clear();
    rt.engine().load_scene(1);
    EXPECT_EQ(rt.engine().active_scene_index(), 0) << "loads at the end of the frame";
    rt.step_frame();
    EXPECT_EQ(rt.engine().active_scene_index(), 1);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(rt.engine().find_path("zero"), nullptr);
    EXPECT_NE(rt.engine().find_path("one"), nullptr);
    EXPECT_NE(rt.engine().find_path("keeper"), nullptr);
    // The old scene is torn down before the new one is created. No "k" entry appears, so the
    // survivor is neither disabled nor created again, and "o:start" is left for the following
    // frame.
    EXPECT_EQ(events, (std::vector<std::string>{"z:disable", "z:destroy", "o:create", "o:enable"}));
}

TEST_F(CoreTest, CloneCopiesTheTreeAndPointsInnerHandlesAtTheCopy) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) { e.create_object("root"); });
    rt.engine().load_scene_now(0);
    Object& other = rt.engine().create_object("other");
    Object& tpl = rt.engine().create_template("Card");
    Object& inner = rt.engine().create_object("Inner", &tpl);
    auto& rec = add(inner, "tpl");
    auto& holder = tpl.add_component<Holder>();
    holder.inner = inner;
    holder.inner_recorder = rec;
    holder.outside = other;
    EXPECT_TRUE(events.empty()) << "templates run no lifecycle";

    // Quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    Object& clone = rt.engine().instantiate(tpl, Vec3(5, 6, 0), Quat(1, 0, 0, 0), &other);
    auto* h = clone.get_component<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->inner.get(), clone.child(0));
    EXPECT_EQ(h->inner_recorder.get(), clone.child(0)->get_component<Recorder>());
    EXPECT_EQ(h->outside.get(), &other);
    EXPECT_EQ(clone.position(), Vec3(5, 6, 0));
    // The copied label is already in place when the clone's create step runs, otherwise these
    // entries would have no name.
    EXPECT_EQ(events, (std::vector<std::string>{"tpl:create", "tpl:enable"}));
}

TEST_F(CoreTest, ReparentingKeepsWorldPositionUnlessAskedNot) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) { e.create_object("root"); });
    rt.engine().load_scene_now(0);
    Object& a = rt.engine().create_object("a");
    a.set_position({10, 0, 0});
    a.set_local_scale({2, 2, 2});
    Object& b = rt.engine().create_object("b");
    b.set_position({1, 2, 3});
    b.set_parent(&a);
    EXPECT_NEAR(glm::distance(b.position(), Vec3(1, 2, 3)), 0, 1e-5);
    // The world x of 1 is kept, so the local x is (1 - 10) / 2 = -4.5 under a parent at 10 with
    // scale 2.
    EXPECT_NEAR(b.local_position().x, -4.5f, 1e-5);
    Object& c = rt.engine().create_object("c");
    c.set_position({1, 0, 0});
    c.set_parent(&a, false);
    // With false the local position is kept instead, and the object moves in the world: 10 + 1 * 2
    // = 12.
    EXPECT_NEAR(c.position().x, 12.0f, 1e-5);
    EXPECT_EQ(b.sibling_index(), 0);
    c.set_sibling_index(0);
    EXPECT_EQ(a.child(0), &c);
}

TEST_F(CoreTest, EulerAnglesRoundTripInTheOneConvention) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {350, 5, 90}, {45, 270, 15}};
    for (const Vec3& e : cases) {
        const Vec3 back = euler_from_quat(quat_from_euler(e));
        const Quat q1 = quat_from_euler(e), q2 = quat_from_euler(back);
        // Compares rotations, not angles, because different Euler triples can describe the same
        // rotation. The absolute value is needed since q and -q are also the same rotation.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    EXPECT_NEAR(euler_from_quat(quat_from_euler({0, 0, 30})).z, 30.0f, 1e-3);
    // A negative angle comes back as its positive equivalent: -20 + 360 = 340.
    EXPECT_NEAR(euler_from_quat(quat_from_euler({0, 0, -20})).z, 340.0f, 1e-3);
}

TEST_F(CoreTest, AppEventsReachActiveComponents) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [&](Engine& e, Scene&) {
        add(e.create_object("on"), "on");
        Object& off = e.create_object("off");
        off.set_active(false);
        add(off, "off");
    });
    rt.engine().load_scene_now(0);
    rt.step_frame();
    events.clear();
    rt.queue_pause(true);
    rt.queue_pause(false);
    rt.queue_quit();
    rt.step_frame();
    // Pause and resume queued for the same frame are both delivered, in order, and don't cancel
    // out. The inactive object hears nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"on:pause", "on:resume", "on:quit"}));
}

TEST_F(CoreTest, RandomIsRepeatableAndInRange) {
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(1, 3);
        EXPECT_EQ(x, b.range(1, 3));
        // The integer range leaves out its upper bound, so range(1, 3) gives 1 or 2.
        EXPECT_TRUE(x == 1 || x == 2);
        const float f = a.range(20.0f, 110.0f);
        // The result is dropped; the call keeps b at the same point of its sequence as a, or the
        // next integers would differ.
        b.range(20.0f, 110.0f);
        EXPECT_GE(f, 20.0f);
        EXPECT_LE(f, 110.0f);
        const Vec2 u = a.inside_unit_circle();
        b.inside_unit_circle();
        EXPECT_LE(glm::length(u), 1.0f);
    }
    // Equal bounds return that value, although the upper bound is otherwise excluded.
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST_F(CoreTest, ClonedRectanglesKeepTheirAnchoredLayout) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) { e.create_object("root"); });
    rt.engine().load_scene_now(0);
    Object& tpl = rt.engine().create_template("Card");
    tpl.add_component<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 300});
    Object& label = rt.engine().create_object("Label", &tpl);
    label.add_component<RectTransform>().place({0.5f, 0}, {0, 12}, {180, 40});

    Object& parent = rt.engine().create_object("Parent");
    parent.add_component<RectTransform>().place({0, 0}, {500, 800}, {1000, 1000});
    Object& clone = rt.engine().instantiate(tpl, Vec3(100, 200, 0), Quat(1, 0, 0, 0), &parent);
    const Rect r = clone.child(0)->rect()->world_rect();
    EXPECT_NEAR(r.x, 100 - 90, 1e-3);
    // The card is 300 high and centred at y 200, so its bottom edge is at 50 and the label's at
    // 62. On x, the 180 wide label centred at 100 starts at 10.
    EXPECT_NEAR(r.y, 200 - 150 + 12, 1e-3) << "the label stays 12 above the card's bottom edge";
    EXPECT_EQ(clone.child(0)->rect()->anchored_position(), Vec2(0, 12));
}

TEST_F(CoreTest, PlacingUnderAParentScaledToNothingStaysFinite) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) { e.create_object("root"); });
    rt.engine().load_scene_now(0);
    Object& popup = rt.engine().create_object("Popup");
    popup.set_position({540, 960, 0});
    popup.set_local_scale(Vec3(0));
    Object& row = rt.engine().create_object("Row", &popup);
    row.set_position({540, 960, 0});
    // A parent scale of zero can't be divided out, so the local position becomes zero rather than
    // infinite or NaN.
    EXPECT_EQ(row.local_position(), Vec3(0));
    popup.set_local_scale(Vec3(1));
    EXPECT_EQ(row.position(), Vec3(540, 960, 0));
}

namespace {
// Derives from Component directly, so it supplies by hand its component_self and an is_type that
// compares the key with its own.
struct Shape : Component {
    using component_self = Shape;
    bool is_type(const void* key) const override { return key == &kComponentKey<Shape>; }
};
struct Square : ComponentT<Square, Shape> {};
struct BigSquare : ComponentT<BigSquare, Square> {};
struct Plain : ComponentT<Plain> {};
}  // namespace

TEST_F(CoreTest, ComponentsAreFoundByTheirClassOrAnyBaseOfIt) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) { e.create_object("root"); });
    rt.engine().load_scene_now(0);
    Object& o = rt.engine().create_object("o");
    auto& plain = o.add_component<Plain>();
    auto& big = o.add_component<BigSquare>();
    EXPECT_EQ(o.get_component<Plain>(), &plain);
    EXPECT_EQ(o.get_component<BigSquare>(), &big);
    EXPECT_EQ(o.get_component<Square>(), &big);
    EXPECT_EQ(o.get_component<Shape>(), &big);
    // Every component matches the common base, so the first one added is returned.
    EXPECT_EQ(o.get_component<Component>(), &plain);
    EXPECT_EQ(component_cast<Square>(&plain), nullptr);
}
