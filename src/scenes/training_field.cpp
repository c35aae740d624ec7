#include "scenes/training_field.h"

#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_view.h"
#include "scenes/camera_dolly.h"
#include "scenes/camera_gate.h"
#include "scenes/stands.h"
#include "scenes/ui_kit.h"
#include "training/camera_controller.h"
#include "training/game_field.h"

namespace {

// Lit at the corners: the ground, the lines, the boards and the stands are big and flat,
// and look the same lit per vertex at a fraction of the cost. Round, close things (the
// posts) pass Shading::Pixel.
tl::Material plain(tl::Color color, float specular = 0.1f, tl::Shading shading = tl::Shading::Vertex) {
    tl::Material m;
    m.color = color;
    m.specular = specular;
    m.shading = shading;
    return m;
}

tl::Object& solid(tl::Engine& engine, tl::Object& parent, const char* name, std::shared_ptr<const tl::Mesh> mesh,
                  tl::Material material, tl::Vec3 position, tl::Vec3 euler = tl::Vec3(0)) {
    tl::Object& o = engine.create_object(name, &parent);
    o.set_local_position(position);
    o.set_local_euler(euler);
    o.add_component<tl::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

tl::Object& marker(tl::Engine& engine, tl::Object& parent, const char* name, tl::Vec3 position) {
    tl::Object& o = engine.create_object(name, &parent);
    o.set_local_position(position);
    return o;
}

// The stadium: striped grass, a goal facing +z at its origin, cones and stands. It moves
// so that the part a position trains on lies in front of the models.
tl::Object& build_stadium(tl::Engine& engine, tl::Object& root, GameField& field) {
    tl::Object& stadium = engine.create_object("Stadium", &root);
    const auto stripe = tl::share(tl::shapes::plane({70, 8}, 16));  // fine enough for light per vertex
    for (int i = 0; i < 12; ++i) {
        const tl::Color green = i % 2 ? tl::Color::rgb(0x2d7a35) : tl::Color::rgb(0x37893e);
        solid(engine, stadium, "Grass", stripe, plain(green, 0.02f), {0, 0, 44.0f - 8.0f * i});
    }
    const tl::Material line = plain(tl::Color::rgb(0xf4f6f2), 0.0f);
    solid(engine, stadium, "GoalLine", tl::share(tl::shapes::box({40, 0.02f, 0.15f})), line, {0, 0.01f, 0});
    solid(engine, stadium, "BoxFront", tl::share(tl::shapes::box({18, 0.02f, 0.15f})), line, {0, 0.01f, 9});
    solid(engine, stadium, "BoxLeft", tl::share(tl::shapes::box({0.15f, 0.02f, 9})), line, {-9, 0.01f, 4.5f});
    solid(engine, stadium, "BoxRight", tl::share(tl::shapes::box({0.15f, 0.02f, 9})), line, {9, 0.01f, 4.5f});

    const tl::Material white = plain(tl::Color::rgb(0xffffff), 0.5f, tl::Shading::Pixel);
    const auto post = tl::share(tl::shapes::cylinder(0.09f, 2.44f));
    solid(engine, stadium, "PostLeft", post, white, {-3.66f, 1.22f, 0});
    solid(engine, stadium, "PostRight", post, white, {3.66f, 1.22f, 0});
    solid(engine, stadium, "Crossbar", tl::share(tl::shapes::cylinder(0.09f, 7.5f)), white, {0, 2.44f, 0}, {0, 0, 90});
    tl::Material net = plain(tl::Color(1, 1, 1, 0.35f), 0.0f);
    net.transparent = true;
    solid(engine, stadium, "Net", tl::share(tl::shapes::box({7.3f, 2.4f, 0.05f})), net, {0, 1.2f, -1.6f});

    // The stands, one mesh each, and advertising boards round the pitch.
    const tl::Material seats = plain(tl::Color::white(), 0.05f);
    add_stand(engine, stadium, "StandBack", seats, 70, 5, 0.6f, 11, {0, 0, -9}, tl::Vec3(0));
    add_stand(engine, stadium, "StandLeft", seats, 70, 5, 0.6f, 12, {-27, 0, 20}, {0, 90, 0});
    add_stand(engine, stadium, "StandRight", seats, 70, 5, 0.6f, 13, {27, 0, 20}, {0, -90, 0});
    tl::MeshBuilder boards;
    for (int i = 0; i < 14; ++i) {
        const tl::Color c = i % 2 ? tl::Color::rgb(0x2f7be5) : tl::Color::rgb(0xff8a1f);
        boards.add(tl::shapes::box({4.8f, 0.9f, 0.2f}), tl::place({-32.5f + 5.0f * i, 0.45f, -4.5f}), c);
    }
    solid(engine, stadium, "Boards", boards.share(), plain(tl::Color::white(), 0.3f), {0, 0, 0});

    // Passing drill cones, shooting targets in the goal mouth, and the shots a keeper faces.
    // A cone rests at Euler (-90, 0, 0), the turn a pass leaves it back in after its
    // wobble; its mesh is turned the other way so that it stands upright.
    const auto cone = tl::share(tl::shapes::cone(0.25f, 0.6f));
    const float cone_x[4] = {-4.5f, -1.5f, 1.5f, 4.5f};
    for (float x : cone_x) {
        tl::Object& c = marker(engine, stadium, "Cone", {x, 0.3f, 20});
        c.set_local_euler({-90, 0, 0});
        solid(engine, c, "Body", cone, plain(tl::Color::rgb(0xff7a1f), 0.3f, tl::Shading::Pixel), tl::Vec3(0), {90, 0, 0});
        field.conePositions.push_back(c);
    }
    const tl::Vec3 targets[5] = {{-2.8f, 1.8f, 0.2f}, {2.8f, 1.8f, 0.2f}, {0, 2.0f, 0.2f}, {-2.4f, 0.5f, 0.2f},
                                 {2.4f, 0.5f, 0.2f}};
    for (const tl::Vec3& t : targets) field.targetPositions.push_back(marker(engine, stadium, "Target", t));
    // The shots a keeper faces, by his reaction: a dive and a short hop to his right, the
    // same to his left, a jump for a high one, a crouch for a low one, then two wide of
    // the posts that he lets go.
    const tl::Vec3 shots[8] = {{-2.2f, 1.0f, 0.3f}, {-1.2f, 0.35f, 0.3f}, {2.2f, 1.0f, 0.3f},
                               {1.2f, 0.35f, 0.3f}, {0, 2.2f, 0.3f},     {0, 0.3f, 0.3f},
                               {-4.6f, 1.2f, -0.5f}, {4.6f, 1.2f, -0.5f}};
    for (const tl::Vec3& s : shots) field.goalieTargetPositions.push_back(marker(engine, stadium, "Shot", s));
    return stadium;
}

}  // namespace

void build_training_field(tl::Engine& engine) {
    tl::Object& root = engine.create_object("TrainingField");
    GameField& field = root.add_component<GameField>();
    field.spawnPositions.push_back(marker(engine, root, "SpawnLeft", {-7, 0, 0}));
    field.spawnPositions.push_back(marker(engine, root, "SpawnCentre", {0, 0, 0}));
    field.spawnPositions.push_back(marker(engine, root, "SpawnRight", {7, 0, 0}));
    tl::Object& stadium = build_stadium(engine, root, field);
    field.stadObj = stadium;
    // Where the stadium goes for each position: the goal ahead of an attacker, the cones
    // ahead of a midfielder, open grass for a juggling defender, the goal behind a keeper.
    const tl::Vec3 places[4] = {{0, 0, -12}, {0, 0, -30}, {0, 0, -26}, {0, 0, -1.2f}};
    for (const tl::Vec3& p : places) field.fieldToGoPositions.push_back(marker(engine, root, "StadiumPlace", p));
    stadium.set_position(places[0]);

    tl::Object& sun = engine.create_object("Sun");
    sun.set_local_euler({50, 150, 0});
    auto& light = sun.add_component<tl::DirectionalLight>();
    light.set_intensity(0.8f);
    light.set_ambient(tl::Color::rgb(0x7088a0), tl::Color::rgb(0x3f4a36));

    tl::Object& camera = engine.create_object("TrainingCamera");
    camera.set_position({0, 2.3f, 6.8f});
    camera.set_local_euler({12, 180, 0});
    auto& cam = camera.add_component<tl::Camera>();
    cam.set_field_of_view(60);
    cam.set_culling_mask(~(1u << kStageLayer));
    cam.set_background(tl::Color::rgb(0x8fd3ff));
    camera.add_component<CameraController>();
    // Where the camera looks: a player's middle at the centre spawn.
    camera.add_component<CameraDolly>().subject = {0, 2.3f - 6.8f * std::tan(glm::radians(12.0f)), 0};
    camera.add_component<CameraGate>().when = [] {
        const tl::Object* ui = tl::engine().find_path("Canvas/UIMain");
        return !ui || !ui->active_in_hierarchy();
    };

    // The card camera films the model in its card pose for the training card, on the
    // models' own layer only, over a clear background: head to boots, at the size the
    // open card shows it (its 160 × 116 view at five times).
    tl::Object& card_camera = engine.create_object("CardCamera");
    card_camera.set_position({0, 0.97f, 3.4f});
    card_camera.set_local_euler({0, 180, 0});
    auto& card_cam = card_camera.add_component<tl::Camera>();
    card_cam.set_field_of_view(40);
    card_cam.set_depth(-1);
    card_camera.add_component<tl::ModelView>(800, 580, kModelLayer, kit::colors::cream);
    card_camera.add_component<CameraGate>().when = [] {
        const tl::Object* o = tl::engine().find_path("Canvas/UIMain/TrainingCard");
        return o && o->active_in_hierarchy() && o->lossy_scale().x > 0.01f;
    };
}
