// The player model templates: the structure the game reaches by child index, the states
// of the controller, own materials per clone, poses that keep the feet on the ground,
// joints that never open, and models that wear their portraits' colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"
#include "platform/app/runtime.h"
#include "platform/io/resources.h"
#include "platform/gpu/texture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"
#include "scenes/player_model.h"
#include "support/picture.h"

using namespace tl;

namespace {

// Clones of the player templates are checked for their child layout, animator states, separate
// materials and bones, foot height and animation events. The fixture loads an empty scene and
// registers the templates before a test calls spawn, which clones one of them out of Resources by
// number. Child 0 of a clone is the performer that carries the Animator, and child 1 is its ball.
// Marks is added to the performer and keeps the names of the events it receives in the order they
// arrive.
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
    // A screen camera on a model at the origin, whole from head to boots, over a backdrop.
    Camera& film(const Color& backdrop) {
        Object& eye = rt.engine().create_object("Eye");
        eye.set_position({0, 1.0f, 3.4f});
        eye.set_rotation(look_rotation(Vec3(0, 0.95f, 0) - eye.position()));
        auto& camera = eye.add_component<Camera>();
        camera.set_field_of_view(60);
        camera.set_background(backdrop);
        return camera;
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
        // This has to be an ASSERT: children 7 and 8 are dereferenced below, and a shorter list
        // must end the test first.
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
        // The set folds repeated pointers together, so five entries with no null among them mean
        // five different objects.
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
    // The log length is taken before the first play. An equal length at the end shows that playing
    // the names added no message.
    const size_t lines = rt.engine().log().lines().size();
    // Each entry pairs a layer number with the states to be played on that layer.
    const std::vector<std::pair<int, std::vector<const char*>>> states{
        {0, {"CardIdle", "Tired", "Midfield Idle", "ShootAnim", "PassAnim", "GK Idle", "GK Jump Right", "GK Jump Left",
             "GK Jump Up", "GK Crouch", "GK Walk Left", "GK Walk Right", "VictoryNew"}},
        {1, {"Kick Soccerball R", "R Knee Kick"}},
        {2, {"Kick Soccerball L", "L Knee Kick"}},
        {3, {"Header R", "Header L"}}};
    for (const auto& [layer, names] : states) {
        for (const char* name : names) {
            anim->play(name, layer);
            // One frame passes before the state is read. A play that did not take hold would leave
            // another state current and fail the comparison.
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
    // The reference pose is taken one frame into the state, and later poses are compared with it
    // after 1.5 s and 3 s. The loop must therefore fit a whole number of times into 3 s but not
    // into 1.5 s.
    const Quat start = chest->local_rotation();
    rt.step_seconds(1.5f);
    // The absolute value is needed because a quaternion and its negative are the same rotation; a
    // dot product of 1 or -1 means no turn between the two poses.
    EXPECT_LT(std::abs(glm::dot(start, chest->local_rotation())), 0.99999f) << "the chest moves with the breath";
    rt.step_seconds(1.5f);
    EXPECT_NEAR(std::abs(glm::dot(start, chest->local_rotation())), 1.0f, 1e-5) << "and comes back each loop";

    // Standing, crouched or bent over tired, the feet stay where they stand.
    for (const char* state : {"CardIdle", "GK Idle", "Tired", "GK Crouch", "Midfield Idle"}) {
        anim->play(state);
        rt.step_seconds(0.3f);
        // Dividing by the performer's vertical scale lets one height, 0.10 give or take 0.012,
        // hold for models of different sizes.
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
    // Comparing the whole list also catches an event that fires twice or an unexpected extra one.
    EXPECT_EQ(marks.seen, (std::vector<std::string>{"UltimateShootBall"}));

    // A juggling touch calls back only while its layer has weight.
    marks.seen.clear();
    anim->play("Midfield Idle");
    anim->play("Kick Soccerball R", 1);
    // A full second is longer than the 0.55 s in which the weighted run below gets its event, so
    // the empty list is not just a matter of stopping too early.
    rt.step_seconds(1.0f);
    EXPECT_TRUE(marks.seen.empty());
    // The weight is raised before the state is played again, so the touch runs with weight from
    // its beginning.
    anim->set_layer_weight(1, 1);
    anim->play("Kick Soccerball R", 1);
    rt.step_seconds(0.55f);
    EXPECT_EQ(marks.seen, (std::vector<std::string>{"UltimateBounceBall"}));

    marks.seen.clear();
    anim->play("GK Jump Right");
    // Nothing else is played during these two seconds, so the controller itself must make the
    // change to the ready stance after both events.
    rt.step_seconds(2.0f);
    EXPECT_EQ(marks.seen, (std::vector<std::string>{"SpawnUnsaveableBalls", "ReturnBack"}));
    EXPECT_EQ(anim->current_state(), "GK Idle") << "a save ends back in the ready stance";
}

namespace {

float apart(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Every vertex colour of a part of a model.
std::vector<Color> colours_of(const Object& part) {
    std::vector<Color> out;
    const auto* r = part.get_component<SkinnedMeshRenderer>();
    if (!r) return out;
    for (const Vertex& v : r->mesh()->vertices) out.push_back({v.color.r, v.color.g, v.color.b, v.color.a});
    return out;
}
bool wears(const Object& part, const Color& c) {
    for (const Color& v : colours_of(part))
        if (apart(v, c) < 1e-4f) return true;
    return false;
}

Color colour(const nlohmann::json& c) { return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), 1}; }
Color mixed(const Color& a, const Color& b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

// A picture of the art generator's, as the game reads it.
test::Picture picture_file(const std::filesystem::path& file) {
    std::string error;
    const auto texture = Texture2D::load_pixels(file, error);
    if (!texture) return {};
    return test::Picture(texture->width(), texture->height(), texture->pixels());
}

// How many opaque pixels of a picture's rows [top, bottom) lie within `near` of a colour.
int pixels_like(const test::Picture& picture, const Color& c, int top, int bottom, float near) {
    int count = 0;
    for (int y = std::max(0, top); y < std::min(picture.height(), bottom); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const Color p = picture.at(x, y); p.a > 0.9f && apart(p, c) < near) ++count;
    return count;
}

}  // namespace

// Each player's model and his portrait are made from one description ("Cards/Looks.json"):
// the model wears its hair, beard and kit colours, and the portrait shows them.
TEST(PlayerLikeness, EveryModelWearsTheColoursOfItsPortrait) {
    const std::filesystem::path assets = TOUCHLINE_DEFAULT_ASSET_DIR;
    std::ifstream looks_file(assets / "Cards/Looks.json"), level_file(assets / "Scriptables/LevelAsset.json");
    ASSERT_TRUE(looks_file && level_file) << "the art generator has not written the pictures";
    const nlohmann::json looks = nlohmann::json::parse(looks_file), level = nlohmann::json::parse(level_file);
    std::vector<int> positions;
    for (const auto& card : level.at("allCards")) positions.push_back(card.at("playPos").get<int>());
    ASSERT_EQ(looks.size(), positions.size());

    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
    rt.engine().load_scene_now(0);
    register_player_models(rt.engine(), rt.get<Resources>(), positions, 7);
    for (size_t i = 0; i < looks.size(); ++i) {
        const nlohmann::json& l = looks[i];
        SCOPED_TRACE(l.value("name", "player " + std::to_string(i)));
        Object& model = rt.engine().instantiate(*rt.get<Resources>().get_template("Models/Player" + std::to_string(i)));
        const Object& performer = *model.child(0);
        const test::Picture portrait = picture_file(assets / ("Cards/Card" + std::to_string(i) + ".pixels"));
        ASSERT_FALSE(portrait.empty());

        // The hair: his own colour; a shaved head shows it through the skin.
        const std::string style = l.at("style");
        const Color skin = colour(l.at("skin")), hair = colour(l.at("hair"));
        const Color shown = style == "buzz" ? mixed(skin, hair, 0.62f) : hair;
        const Object& hair_part = *performer.find_child("Hair");
        if (style != "bald") {
            EXPECT_TRUE(hair_part.active_self());
            EXPECT_TRUE(wears(hair_part, shown)) << "the model's hair is not the portrait's";
            EXPECT_GT(pixels_like(portrait, shown, 0, 150, style == "buzz" ? 0.1f : 0.06f), 150)
                << "the portrait's hair is not the description's";
        }
        // The beard, where he has one, in its colour on both.
        const Object& beard = *performer.find_child("Beard");
        const std::string kind = l.value("beard", "none");
        EXPECT_EQ(beard.active_self(), kind != "none");
        if (kind != "none") {
            const Color c = colour(l.at("beardColour"));
            for (const Color& v : colours_of(beard)) EXPECT_LT(apart(v, c), 1e-4f) << "the model's beard is not the portrait's";
            EXPECT_GT(pixels_like(portrait, c, 185, 265, kind == "stubble" ? 0.09f : 0.06f), 40)
                << "the portrait shows no " << kind << " beard of that colour";
        }
        // The kit.
        const Color shirt = colour(l.at("shirt"));
        EXPECT_TRUE(wears(*performer.find_child("Jersey"), shirt));
        EXPECT_TRUE(wears(*performer.find_child("Socks"), colour(l.at("socks"))));
        for (const Color& v : colours_of(*performer.find_child("Shorts"))) EXPECT_LT(apart(v, colour(l.at("shorts"))), 1e-4f);
        EXPECT_GT(pixels_like(portrait, shirt, 270, 320, 0.06f), 300) << "the portrait's jersey is not his kit";
        rt.engine().destroy(model);
    }
}

// The body bends at its joints without opening: in the poses that bend it most, the
// picture along each limb's axis through its joint is the body, never the background
// seen through a gap between two parts.
TEST_F(PlayerModelTest, NoJointOpensAGapInAnyPose) {
    Object& model = spawn(3);  // the keeper, gloves and all
    Object& performer = *model.child(0);
    const Color backdrop(1, 0, 1, 1);
    Camera& camera = film(backdrop);
    // Each joint with the bones either side of it, as paths in the rig.
    const char* limbs[][3] = {
        {"Hips/Spine/Chest", "Hips/Spine/Chest/Neck", "Hips/Spine/Chest/Neck/Head"},
        {"Hips/Spine/Chest", "Hips/Spine/Chest/ArmL", "Hips/Spine/Chest/ArmL/ForearmL"},
        {"Hips/Spine/Chest/ArmL", "Hips/Spine/Chest/ArmL/ForearmL", "Hips/Spine/Chest/ArmL/ForearmL/HandL"},
        {"Hips/Spine/Chest", "Hips/Spine/Chest/ArmR", "Hips/Spine/Chest/ArmR/ForearmR"},
        {"Hips/Spine/Chest/ArmR", "Hips/Spine/Chest/ArmR/ForearmR", "Hips/Spine/Chest/ArmR/ForearmR/HandR"},
        {"Hips", "Hips/ThighL", "Hips/ThighL/ShinL"},
        {"Hips/ThighL", "Hips/ThighL/ShinL", "Hips/ThighL/ShinL/FootL"},
        {"Hips", "Hips/ThighR", "Hips/ThighR/ShinR"},
        {"Hips/ThighR", "Hips/ThighR/ShinR", "Hips/ThighR/ShinR/FootR"},
    };
    auto* anim = performer.get_component<Animator>();
    const std::pair<const char*, float> poses[] = {{"CardIdle", 0.5f},      {"ShootAnim", 0.9f},  {"PassAnim", 0.8f},
                                                   {"GK Jump Right", 0.4f}, {"GK Crouch", 0.35f}, {"Tired", 0.5f},
                                                   {"VictoryNew", 1.2f}};
    for (const auto& [state, when] : poses) {
        SCOPED_TRACE(state);
        anim->play(state);
        rt.step_seconds(when);
        const test::Picture shot = test::capture(rt);
        if (shot.empty()) GTEST_SKIP() << "this machine cannot draw";
        const float aspect = static_cast<float>(shot.width()) / static_cast<float>(shot.height());
        const Mat4 view_proj = camera.projection_matrix(aspect) * camera.view_matrix();
        auto pixel = [&](Vec3 world) {
            const Vec4 clip = view_proj * Vec4(world, 1);
            const Vec2 ndc = Vec2(clip) / clip.w;
            return glm::ivec2(static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(shot.width())),
                              static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(shot.height())));
        };
        for (const auto& limb : limbs) {
            const Vec3 before = find_descendant(performer, limb[0])->position();
            const Vec3 joint = find_descendant(performer, limb[1])->position();
            const Vec3 after = find_descendant(performer, limb[2])->position();
            // The joint, and a few centimetres up and down the bones on either side.
            for (const Vec3& p : {joint, joint + glm::normalize(before - joint) * 0.035f,
                                  joint + glm::normalize(after - joint) * 0.035f}) {
                const glm::ivec2 at = pixel(p);
                if (at.x < 0 || at.y < 0 || at.x >= shot.width() || at.y >= shot.height()) continue;
                // Edge smoothing blends a pixel at most half way into its neighbour: a gap
                // a pixel wide still shows as more than half backdrop.
                EXPECT_GT(apart(shot.at(at.x, at.y), backdrop), 0.45f) << "a gap at " << limb[1] << " (" << at.x << ", " << at.y << ")";
            }
        }
    }
}

// The screen's 3D view smooths a player's outline: where his left or right edge steps
// sideways from one row to the next (the staircase a bare rasteriser leaves), a pixel
// part way between the backdrop and the body stands at most steps.
TEST_F(PlayerModelTest, APlayersOutlineIsBlendedIntoTheBackdrop) {
    spawn(0).child(0)->get_component<Animator>()->play("CardIdle");
    const Color backdrop(1, 0, 1, 1);
    film(backdrop);
    rt.step_seconds(0.5f);
    const test::Picture shot = test::capture(rt);
    if (shot.empty()) GTEST_SKIP() << "this machine cannot draw";
    auto body = [&](int x, int y) { return apart(shot.at(x, y), backdrop) > 0.3f; };
    int steps = 0, blended = 0;
    for (const int dir : {1, -1}) {
        int last = -1;
        for (int y = 0; y < shot.height(); ++y) {
            // The first body pixel from this side, and the part-way pixels before it.
            int x = dir > 0 ? 0 : shot.width() - 1;
            while (x >= 0 && x < shot.width() && !body(x, y)) x += dir;
            if (x < 0 || x >= shot.width()) {
                last = -1;
                continue;
            }
            if (last >= 0 && x != last && std::abs(x - last) <= 3) {
                ++steps;
                const Color inside = shot.at(x + 2 * dir, y);
                bool soft = false;
                for (int i = -2; i <= 0 && !soft; ++i) {
                    const float t = apart(shot.at(x + i * dir, y), backdrop) / apart(inside, backdrop);
                    soft = t > 0.1f && t < 0.9f;
                }
                blended += soft;
            }
            last = x;
        }
    }
    ASSERT_GT(steps, 20);
    EXPECT_GT(blended, steps / 2) << blended << " of " << steps << " steps blended";
}
