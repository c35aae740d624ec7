// The player model templates: the structure the game reaches by child index, the states
// of the controller, own materials per clone, poses that keep the feet on the ground.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/app/runtime.h"
#include "platform/io/resources.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"
#include "scenes/player_model.h"

using namespace tl;

namespace {

struct Marks : ComponentT<Marks> {
    std::vector<std::string> seen;
    void on_animation_event(const std::string& name) override { seen.push_back(name); }
};

class PlayerModelTest : public ::testing::Test {
protected:
    PlayerModelTest() : rt({}) {
        rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
        rt.engine().load_scene_now(0);
        register_player_models(rt.engine(), rt.get<Resources>(), {0, 1, 2, 3}, 7);
    }
    Object& spawn(int i) { return rt.engine().instantiate(*rt.get<Resources>().get_template("Models/Player" + std::to_string(i))); }
    Runtime rt;
};

}  // namespace

TEST_F(PlayerModelTest, TemplatesHaveTheStructureTheGameReachesByIndex) {
    for (int i = 0; i < 4; ++i) {
        Object& model = spawn(i);
        Object& performer = *model.child(0);
        EXPECT_NE(performer.get_component<Animator>(), nullptr);
        ASSERT_GE(performer.child_count(), 9);
        auto* skin = performer.child(8)->get_component<SkinnedMeshRenderer>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->material().color, Color::white()) << "white is the natural skin";
        EXPECT_EQ(performer.child(7)->active_self(), i == 3) << "gloves on the goalkeeper only";

        Object& ball = *model.child(1);
        EXPECT_FALSE(ball.active_self()) << "the own ball waits hidden";
        EXPECT_NE(ball.get_component<MeshRenderer>(), nullptr);
        EXPECT_NE(ball.get_component<TrailRenderer>(), nullptr);
        EXPECT_NE(ball.child(0)->get_component<ParticleSystem>(), nullptr);
        EXPECT_NE(ball.child(1)->get_component<ParticleSystem>(), nullptr);

        const auto anchors = player_limb_anchors(model);
        std::set<Object*> distinct(anchors.begin(), anchors.end());
        EXPECT_EQ(distinct.size(), 5u);
        EXPECT_EQ(distinct.count(nullptr), 0u);
        // Left foot, right foot, head, left knee, right knee: by height and side.
        EXPECT_LT(anchors[0]->position().x, 0);
        EXPECT_GT(anchors[1]->position().x, 0);
        EXPECT_GT(anchors[2]->position().y, 1.7f);
        EXPECT_GT(anchors[3]->position().y, anchors[0]->position().y);
    }
    EXPECT_NE(jersey_color(0), jersey_color(1));
    EXPECT_NE(jersey_color(2), jersey_color(3));
    EXPECT_NE(rt.get<Resources>().get<Material>("Balls/Gold"), nullptr);
}

TEST_F(PlayerModelTest, TheControllerPlaysEveryStateOfTheDrillsAndTheShop) {
    Object& model = spawn(1);
    auto* anim = model.child(0)->get_component<Animator>();
    const size_t lines = rt.engine().log().lines().size();
    const std::vector<std::pair<int, std::vector<const char*>>> states{
        {0, {"CardIdle", "Tired", "Midfield Idle", "ShootAnim", "PassAnim", "GK Idle", "GK Jump Right", "GK Jump Left",
             "GK Jump Up", "GK Crouch", "GK Walk Left", "GK Walk Right", "VictoryNew"}},
        {1, {"Kick Soccerball R", "R Knee Kick"}},
        {2, {"Kick Soccerball L", "L Knee Kick"}},
        {3, {"Header R", "Header L"}}};
    for (const auto& [layer, names] : states) {
        for (const char* name : names) {
            anim->play(name, layer);
            rt.step_frame();
            EXPECT_EQ(anim->current_state(layer), name);
        }
    }
    EXPECT_EQ(rt.engine().log().lines().size(), lines) << "no state name was refused";
}

TEST_F(PlayerModelTest, EachCloneTintsItsOwnSkin) {
    Object& a = spawn(0);
    Object& b = spawn(0);
    auto& skin_a = a.child(0)->child(8)->get_component<SkinnedMeshRenderer>()->edit_material();
    skin_a.color = Color(1, 0.4f, 0.4f);
    EXPECT_EQ(b.child(0)->child(8)->get_component<SkinnedMeshRenderer>()->material().color, Color::white());
    // And each clone's skin follows its own bones.
    auto* bound = b.child(0)->child(8)->get_component<SkinnedMeshRenderer>();
    EXPECT_TRUE(bound->bones().front().get()->is_child_of(b));
}

TEST_F(PlayerModelTest, CardIdleBreathesInALoopWithTheFeetOnTheGround) {
    Object& model = spawn(2);
    auto* anim = model.child(0)->get_component<Animator>();
    Object* chest = find_descendant(*model.child(0), "Hips/Spine/Chest");
    Object* foot = find_descendant(*model.child(0), "Hips/ThighL/ShinL/FootL");
    anim->play("CardIdle");
    rt.step_frame();
    const Quat start = chest->local_rotation();
    rt.step_seconds(1.5f);
    EXPECT_LT(std::abs(glm::dot(start, chest->local_rotation())), 0.99999f) << "the chest moves with the breath";
    rt.step_seconds(1.5f);
    EXPECT_NEAR(std::abs(glm::dot(start, chest->local_rotation())), 1.0f, 1e-5) << "and comes back each loop";

    // Standing, crouched or bent over tired, the feet stay where they stand.
    for (const char* state : {"CardIdle", "GK Idle", "Tired", "GK Crouch", "Midfield Idle"}) {
        anim->play(state);
        rt.step_seconds(0.3f);
        EXPECT_NEAR(foot->position().y / model.child(0)->local_scale().y, 0.10f, 0.012f) << state;
    }
}

TEST_F(PlayerModelTest, DrillStatesCallTheirRoutinesAtMarkedFrames) {
    Object& model = spawn(0);
    Object& performer = *model.child(0);
    auto& marks = performer.add_component<Marks>();
    auto* anim = performer.get_component<Animator>();
    anim->play("ShootAnim");
    rt.step_seconds(1.55f);
    EXPECT_EQ(marks.seen, (std::vector<std::string>{"UltimateShootBall"}));

    // A juggling touch calls back only while its layer has weight.
    marks.seen.clear();
    anim->play("Midfield Idle");
    anim->play("Kick Soccerball R", 1);
    rt.step_seconds(1.0f);
    EXPECT_TRUE(marks.seen.empty());
    anim->set_layer_weight(1, 1);
    anim->play("Kick Soccerball R", 1);
    rt.step_seconds(0.55f);
    EXPECT_EQ(marks.seen, (std::vector<std::string>{"UltimateBounceBall"}));

    marks.seen.clear();
    anim->play("GK Jump Right");
    rt.step_seconds(2.0f);
    EXPECT_EQ(marks.seen, (std::vector<std::string>{"SpawnUnsaveableBalls", "ReturnBack"}));
    EXPECT_EQ(anim->current_state(), "GK Idle") << "a save ends back in the ready stance";
}
