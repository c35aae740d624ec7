// The physics world through real frames: trigger reports, forces, fixed steps in scaled
// time, bodies the game moves, repeatable motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

using namespace tl;

namespace {

// Writes down the reports in the order they arrive. An object without a tag leaves a space at the
// end of its enter line, as in "enter B ".
struct TriggerLog : ComponentT<TriggerLog> {
    std::vector<std::string> seen;
    void on_trigger_enter(Object& other) override { seen.push_back("enter " + other.name() + " " + other.tag()); }
    void on_trigger_exit(Object& other) override { seen.push_back("exit " + other.name()); }
};

// Each test gets a runtime of its own with an empty scene loaded, so objects have a scene to live
// in and nothing carries over between tests.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : rt({}) {
        rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
        rt.engine().load_scene_now(0);
    }
    Object& ball(const char* name, Vec3 at, float mass = 1) {
        Object& o = rt.engine().create_object(name);
        o.set_position(at);
        o.add_component<SphereCollider>(0.11f);
        o.add_component<Rigidbody>().set_mass(mass);
        return o;
    }
    Runtime rt;
};

}  // namespace

TEST_F(PhysicsTest, ATriggerReportsEachEntryOnceToBothSides) {
    Object& zone = rt.engine().create_object("Zone");
    zone.set_tag("ChangeBallEvent");
    auto& box = zone.add_component<BoxCollider>(Vec3(2, 2, 2));
    // The cube is 2 wide around the origin, so along x it reaches from -1 to 1.
    box.set_trigger(true);
    auto& zone_log = zone.add_component<TriggerLog>();

    // The runner's kicking body: a collider on a child of the moving object.
    Object& runner = rt.engine().create_object("Runner");
    runner.set_position({-5, 0, 0});
    Object& foot = rt.engine().create_object("Foot", &runner);
    foot.set_tag("Stopper");
    foot.add_component<CapsuleCollider>(0.3f, 1.8f);
    // A kinematic body goes where the game puts it and does not fall. It sits on the runner while
    // the collider is on the child, and the reports name the child, Foot, with its tag.
    runner.add_component<Rigidbody>().set_kinematic(true);
    auto& foot_log = foot.add_component<TriggerLog>();

    // Covers the way in ten equal steps with a frame after each, so the world sees the body pass
    // the edge. From -5 to 0 the first step is 5/10 = 0.5 and the second 4.5/9 = 0.5; the last
    // divides by 1 and lands on the goal.
    auto walk_to = [&](float x) {
        for (int i = 0; i < 10; ++i) {
            Vec3 p = runner.position();
            p.x += (x - p.x) / static_cast<float>(10 - i);
            runner.set_position(p);
            rt.step_frame();
        }
    };
    walk_to(0);
    walk_to(0.5f);  // staying inside reports nothing more
    EXPECT_EQ(zone_log.seen, (std::vector<std::string>{"enter Foot Stopper"}));
    EXPECT_EQ(foot_log.seen, (std::vector<std::string>{"enter Zone ChangeBallEvent"}));
    walk_to(5);
    walk_to(0);
    EXPECT_EQ(zone_log.seen, (std::vector<std::string>{"enter Foot Stopper", "exit Foot", "enter Foot Stopper"}));

    // A switched-off volume goes quietly; switched on again it sees the body anew.
    zone.set_active(false);
    // This frame lets the world run once with the zone switched off, before it comes back.
    rt.step_frame();
    zone.set_active(true);
    rt.step_frame();
    // Three lines were there before, and only the new entry is added: switching off wrote no exit.
    EXPECT_EQ(zone_log.seen.size(), 4u);
    EXPECT_EQ(zone_log.seen.back(), "enter Foot Stopper");
}

TEST_F(PhysicsTest, TriggersSeeEachOtherAndFixedColliders) {
    Object& a = rt.engine().create_object("A");
    a.add_component<SphereCollider>(1.0f).set_trigger(true);
    auto& log = a.add_component<TriggerLog>();
    Object& b = rt.engine().create_object("B");
    // Two spheres of radius 1 with centres 1.5 apart overlap, as 1.5 is less than 2. The wall's
    // top is at -1.4 + 0.5 = -0.9, just inside A, whose lowest point is -1. No object here has a
    // Rigidbody, so overlaps are reported without one.
    b.set_position({1.5f, 0, 0});
    b.add_component<SphereCollider>(1.0f).set_trigger(true);
    Object& wall = rt.engine().create_object("Wall");
    wall.set_position({0, -1.4f, 0});
    wall.add_component<BoxCollider>(Vec3(4, 1, 4));
    Object& far = rt.engine().create_object("Far");
    far.set_position({10, 0, 0});
    far.add_component<BoxCollider>(Vec3(1, 1, 1));
    rt.step_frame();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"enter B ", "enter Wall "}));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        Vec3 expected;  // velocity after one step of a body of mass 2
    };
    const Vec3 push(60, 0, 120);
    float x = 0;
    // With mass 2 and a step of 1/60 second, the push of (60, 0, 120) gives (0.5, 0, 1) as Force,
    // (1, 0, 2) as Acceleration, (30, 0, 60) as Impulse and the full push as VelocityChange. Only
    // Force and Impulse divide by the mass.
    for (const Case& k : {Case{ForceMode::Force, push / 2.0f / 60.0f}, Case{ForceMode::Acceleration, push / 60.0f},
                          Case{ForceMode::Impulse, push / 2.0f}, Case{ForceMode::VelocityChange, push}}) {
        Object& o = ball("Ball", {x += 10, 0, 0}, 2);
        auto* rb = o.get_component<Rigidbody>();
        // Gravity would add about 0.16 to the speed in each step, far more than the tolerance of
        // 0.001.
        rb->set_use_gravity(false);
        rb->add_force(push, k.mode);
        rt.step_frame();
        EXPECT_NEAR(glm::distance(rb->velocity(), k.expected), 0, 1e-3) << static_cast<int>(k.mode);
        rt.step_frame();
        EXPECT_NEAR(glm::distance(rb->velocity(), k.expected), 0, 1e-3) << "a force lasts one step";
        rt.engine().destroy(o);
    }
}

TEST_F(PhysicsTest, AShotLandsWhereItsForceAndGravitySendIt) {
    // The match ball's shot: one step of force, then free flight under gravity.
    const float mass = 1.0f, y0 = 0.11f;
    const Vec3 force(170, 140, 1000);
    Object& o = ball("Ball", {0, y0, 0}, mass);
    o.get_component<Rigidbody>()->add_force(force);

    // The world integrates a step at a time: velocity first, then position.
    const float dt = Physics::kStep, g = 9.81f;
    // The force acts for one step only: 1000 / 1 / 60 gives about 16.67 forward, and 140 / 60
    // about 2.33 upward.
    Vec3 v = force / mass * dt, p(0, y0, 0);
    // Time up and down again is twice the upward speed over g, here 2 * 2.33 / 9.81 = 0.476
    // seconds, or 28.5 frames, rounded to 29.
    const int frames = static_cast<int>(std::round(2 * v.y / g * 60));
    for (int i = 0; i < frames; ++i) {
        // Velocity must change before position, as in the world's own step. The other order would
        // move each step with the older speed and drift away from the simulated ball.
        v.y -= g * dt;
        p += v * dt;
        rt.step_frame();
    }
    EXPECT_NEAR(glm::distance(o.position(), p), 0, 2e-3f) << o.position().z << " vs " << p.z;
    EXPECT_NEAR(o.position().y, y0, 0.15f) << "back down near its starting height";
    EXPECT_NEAR(o.position().z, 8.05f, 0.02f);
}

TEST_F(PhysicsTest, StepsFollowScaledTimeAndTheGameCanMoveBodies) {
    Object& o = ball("Ball", {0, 5, 0});
    auto* rb = o.get_component<Rigidbody>();
    rb->set_use_gravity(false);
    rb->set_velocity({1, 0, 0});
    rt.engine().time().time_scale = 2.6f;
    const int64_t before = rt.get<Physics>().step_count();
    rt.step_seconds(1.0f);
    // One second at scale 2.6 is 2.6 seconds of game time, and at 60 steps a second that makes
    // 156. At speed 1 the ball then also travels 2.6.
    EXPECT_EQ(rt.get<Physics>().step_count() - before, 156);
    EXPECT_NEAR(o.position().x, 2.6f, 1e-3);

    // Put back by the game, as a reset between points does; the velocity is its own.
    o.set_position({0, 5, 0});
    // Setting the position does not stop the ball, so its speed is cleared separately; otherwise
    // it would move off again in the next frame.
    rb->set_velocity({0, 0, 0});
    rt.step_frame();
    EXPECT_NEAR(glm::length(o.position() - Vec3(0, 5, 0)), 0, 1e-5);
    rb->set_use_gravity(true);
    rt.engine().time().time_scale = 1;
    rt.step_seconds(0.5f);
    // Half a second of falling covers about 9.81 * 0.25 / 2 = 1.2, which takes the ball from 5 to
    // about 3.8.
    EXPECT_LT(o.position().y, 4.0f);
}

TEST(PhysicsRepeat, TheSameSceneMovesTheSameWay) {
    // Each run builds its own runtime and scene, so the second starts from the same state as the
    // first and not from where it ended.
    auto run = [] {
        Runtime rt({});
        rt.engine().register_scene(0, "S", [](Engine& e, Scene&) {
            Object& floor = e.create_object("Floor");
            floor.set_position({0, -0.5f, 0});
            floor.add_component<BoxCollider>(Vec3(20, 1, 20));
            for (int i = 0; i < 5; ++i) {
                Object& b = e.create_object("Ball");
                // Neighbours are 0.15 apart along x, less than a ball's width of 0.22, so falling
                // balls can meet and the comparison takes in contacts between them as well as with
                // the floor.
                b.set_position({i * 0.15f, 1.0f + i * 0.3f, 0});
                b.add_component<SphereCollider>(0.11f);
                b.add_component<Rigidbody>().set_velocity({0.3f, 0, 0.1f * i});
            }
        });
        rt.engine().load_scene_now(0);
        rt.step_seconds(3.0f);
        std::vector<Vec3> out;
        for (Object* r : rt.engine().live_roots()) out.push_back(r->position());
        return out;
    };
    const auto a = run(), b = run();
    // Compared without a tolerance: repeatable means the same floats, since a tiny difference
    // would grow with each contact.
    EXPECT_EQ(a, b);
    // Index 1 is taken to be a ball, which relies on live_roots listing the floor first. A ball at
    // rest has its centre one radius, 0.11, above the floor's top at 0.
    EXPECT_NEAR(a[1].y, 0.11f, 0.03f) << "the balls come to rest on the floor";
}
