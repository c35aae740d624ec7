// The 3D world's moving parts through real frames: trails laying and dropping points,
// particle effects playing and stopping, and clips driving materials and fields of view.
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/animator.h"
#include "platform/app/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"

using namespace tl;

namespace {

// Trails, particle effects and animation clips run through whole frames of a headless Runtime, and
// the tests read the resulting state from the components instead of from pixels. The fixture's
// constructor registers an empty scene 0 and loads it, so a test can create objects at once. Time
// moves on only through step_frame and step_seconds. The particle test builds its own runtimes,
// because it needs a chosen seed for each run.
class EffectsTest : public ::testing::Test {
protected:
    EffectsTest() : rt({}) {
        rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
        rt.engine().load_scene_now(0);
    }
    Runtime rt;
};

}  // namespace

TEST_F(EffectsTest, ATrailFollowsItsObjectForItsTimeAndStopsLayingWhenNotEmitting) {
    Object& ball = rt.engine().create_object("Ball");
    auto& trail = ball.add_component<TrailRenderer>();
    trail.set_time(0.25f);
    trail.set_min_vertex_distance(0.05f);
    // The ball moves before the frame is stepped, so the trail sees the new position within that
    // same frame.
    auto fly = [&](int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            ball.set_position(ball.position() + Vec3(step, 0, 0));
            rt.step_frame();
        }
    };
    fly(30, 0.1f);
    // A quarter second of flight at 60 frames a second, one point a frame.
    EXPECT_NEAR(static_cast<int>(trail.points().size()), 15, 1);
    EXPECT_NEAR(trail.points().back().position.x, ball.position().x, 1e-4);
    // Ten frames take a sixth of a second, so about ten of the old points expire. Steps of 0.01
    // reach the minimum distance of 0.05 only about every fifth frame, which adds some two points:
    // roughly seven remain, well under 12.
    fly(10, 0.01f);
    EXPECT_LT(trail.points().size(), 12u) << "slow moves lay points only every min distance";

    trail.set_emitting(false);
    // Twenty frames last a third of a second, longer than the 0.25 a point lives.
    fly(20, 0.1f);
    EXPECT_TRUE(trail.points().empty()) << "the old points run out, no new ones come";
    trail.set_emitting(true);
    rt.engine().time().time_scale = 2;
    fly(8, 0.1f);
    EXPECT_NEAR(static_cast<int>(trail.points().size()), 8, 1) << "in game time: twice as fast, half as long";
}

TEST_F(EffectsTest, AnEffectPlaysUpToItsCapStopsGentlyAndRepeatsForASeed) {
    auto run = [](uint64_t seed) {
        RuntimeOptions o;
        o.seed = seed;
        Runtime local(o);
        local.engine().register_scene(0, "S", [](Engine&, Scene&) {});
        local.engine().load_scene_now(0);
        Object& sparkles = local.engine().create_object("Sparkles");
        ParticleSettings s = ParticleSystem::gold_sparkles();
        // At 120 a second, 0.1 s gives about 12 particles. After 0.6 s some 72 would have been
        // emitted, so the count then is held by the cap.
        s.rate = 120;
        s.max_particles = 25;
        auto& fx = sparkles.add_component<ParticleSystem>(s);
        EXPECT_FALSE(fx.is_alive());
        fx.play();
        local.step_seconds(0.1f);
        const size_t early = fx.particles().size();
        local.step_seconds(0.5f);
        EXPECT_EQ(fx.particles().size(), 25u) << "never more than the cap";
        EXPECT_GT(early, 8u);
        EXPECT_LT(early, 16u) << "about the rate";
        // Positions are copied out here because stopping empties the effect and the runtime ends
        // with the lambda.
        std::vector<Vec3> where;
        for (const Particle& p : fx.particles()) where.push_back(p.position);
        fx.stop();
        local.step_frame();
        EXPECT_FALSE(fx.is_playing());
        EXPECT_TRUE(fx.is_alive()) << "the particles out finish their lives";
        local.step_seconds(1.0f);
        EXPECT_FALSE(fx.is_alive());
        fx.play();
        local.step_seconds(0.2f);
        // Passing true removes the live particles at once, without another frame.
        fx.stop(true);
        EXPECT_TRUE(fx.particles().empty());
        return where;
    };
    EXPECT_EQ(run(4), run(4));
    EXPECT_NE(run(4), run(5));
}

TEST_F(EffectsTest, ClipsDriveMaterialColoursAndFieldsOfView) {
    Object& rig = rt.engine().create_object("Rig");
    Object& cam = rt.engine().create_object("Cam", &rig);
    auto& camera = cam.add_component<Camera>();
    Object& skin = rt.engine().create_object("Skin", &rig);
    auto& renderer = skin.add_component<MeshRenderer>(share(shapes::box({1, 1, 1})), Material{});
    // The copy is made before the clip runs, so it starts white and would change only if the two
    // shared a material.
    Object& other = rt.engine().instantiate(skin);

    auto c = std::make_shared<AnimatorController>();
    const int base = c->add_layer("Base");
    c->add_state(base, "Idle", nullptr);
    c->add_state(base, "Zoom",
                 ClipBuilder("Zoom").interpolation(Interp::Linear)
                     .value("Cam", "Camera.fieldOfView", {{0, 60}, {1, 100}})
                     .color("Skin", "Material.color", {{0, Color::white()}, {1, Color(1, 0.2f, 0.2f)}})
                     .build());
    auto& anim = rig.add_component<Animator>(c);
    anim.play("Zoom");
    // Halfway through the linear clip the view is 60 + 0.5 * 40 = 80 and green is 1 - 0.5 * 0.8 =
    // 0.6.
    rt.step_seconds(0.5f);
    EXPECT_NEAR(camera.field_of_view(), 80, 0.5f);
    EXPECT_NEAR(renderer.material().color.g, 0.6f, 0.01f);
    EXPECT_EQ(other.get_component<MeshRenderer>()->material().color, Color::white()) << "only this object's material";
}
