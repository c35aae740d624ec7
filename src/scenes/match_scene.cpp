#include "scenes/match_scene.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/game_audio_source.h"
#include "core/game_manager.h"
#include "core/level_asset_create.h"
#include "core/level_manager.h"
#include "core/transition_input_blocker.h"
#include "match/change_ball_event.h"
#include "match/end_match_enemy.h"
#include "match/end_match_keeper.h"
#include "match/end_match_player.h"
#include "match/match_ball.h"
#include "match/match_idle_players.h"
#include "match/match_stride.h"
#include "match/mom_idles.h"
#include "match/open_chest.h"
#include "match/score_board.h"
#include "match/stopper_script.h"
#include "match/tap_match.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/io/resources.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/ui/canvas.h"
#include "platform/ui/outline.h"
#include "scenes/match_clips.h"
#include "scenes/player_model.h"
#include "scenes/transition_clips.h"
#include "scenes/stands.h"
#include "scenes/ui_kit.h"
#include "settings/analytics_manager.h"
#include "settings/ui_scaler.h"
#include "training/camera_follow.h"
#include "training/midfielder_behaviour.h"

using kit::colors::ink;
using kit::colors::paper;

namespace {

// ----- the duel's values --------------------------------------------------------------
//
// A point runs from the kick-off spot to the shooting zone, about eighteen metres, with
// the opponent starting four and a half metres behind. The runner's base pace alone
// outruns only the slowest opponents; holding the screen adds pace but tires him out
// after six seconds of effort, so a point is won by holding in bursts and letting him
// breathe in between. Even a full six-second hold stays below the pace a touch gives the
// ball (4 units per second), so the runner never overruns it.
//
// The opponents' paces are set against a crowd of casual players (`touchline simulate
// --policy casual`): holds of 0.75 to 2.5 s, breaths of 0.5 to 1.5 s, never quite on the
// beat. Very easy is won by all of them (even a tap to kick off outruns that opponent),
// easy by all but the shortest holds with the
// longest breaths, normal by two in three, hard by two in five, impossible by the few who
// hold longest and breathe least. A breath of a second clears the effort of a hold of two
// and a half, so a casual rhythm is seldom worn out.
constexpr float kRunnerSpeed = 1.6f;  // base pace, units per second
constexpr float kTapPower = 0.35f;    // pace gained per second held
constexpr float kRecovery = 2.5f;     // effort recovered per second let go
// The opponent's pace by difficulty: very easy, easy, normal, hard, impossible.
constexpr float kOpponentSpeeds[5] = {1.4f, 2.015f, 2.14f, 2.29f, 2.38f};

// ----- the pitch's places (world units; the play runs along +z) ------------------------
constexpr float kGoalZ = 28;          // the goal line
constexpr float kZoneZ = 18.5f;       // the middle of the shooting zone
constexpr float kHalfwayZ = -6;       // the halfway line, behind the kick-off spot
constexpr float kBallRadius = 0.11f;
const tl::Vec3 kRunnerStart{0, 0, 0};
const tl::Vec3 kBallStart{0, kBallRadius + 0.005f, 1.1f};
const tl::Vec3 kOpponentStart{-0.7f, 0, -4.5f};
// The rivals wear the defenders' kit of the roster's models; their keeper the keepers'.
constexpr int kOpponentModel = 21;
constexpr int kKeeperModel = 24;
constexpr int kRefereeModel = 25;  // a keeper's model, in black
const tl::Vec3 kKeeperStart{0, 0, kGoalZ - 0.7f};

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

tl::Object& solid(tl::Object& parent, const char* name, std::shared_ptr<const tl::Mesh> mesh, tl::Material material,
                  tl::Vec3 position, tl::Vec3 euler = tl::Vec3(0)) {
    tl::Object& o = parent.engine().create_object(name, &parent);
    o.set_local_position(position);
    o.set_local_euler(euler);
    o.add_component<tl::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

tl::Object& wall(tl::Object& parent, const char* name, tl::Vec3 position, tl::Vec3 size) {
    tl::Object& o = parent.engine().create_object(name, &parent);
    o.set_local_position(position);
    o.add_component<tl::BoxCollider>(size);
    return o;
}

// A painted line on the grass from a to b (on the ground plane).
void line(tl::Object& parent, tl::Vec2 a, tl::Vec2 b) {
    static const tl::Material chalk = plain(tl::Color::rgb(0xf4f6f2), 0.0f);
    const tl::Vec2 d = b - a;
    const float length = glm::length(d);
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    const tl::Vec2 mid = (a + b) * 0.5f;
    solid(parent, "Line", tl::share(tl::shapes::box({0.12f, 0.01f, length + 0.06f})), chalk, {mid.x, 0.006f, mid.y},
          {0, yaw, 0});
}

void arc(tl::Object& parent, tl::Vec2 centre, float radius, float from_deg, float to_deg, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::radians(from_deg + (to_deg - from_deg) * i / segments);
        const float a1 = glm::radians(from_deg + (to_deg - from_deg) * (i + 1) / segments);
        line(parent, centre + radius * tl::Vec2(std::sin(a0), std::cos(a0)),
             centre + radius * tl::Vec2(std::sin(a1), std::cos(a1)));
    }
}

// `m` without the triangles wholly inside the x-z rectangle from `lo` to `hi`: ground that
// the grass lies over shows nowhere, yet would cost its pixels every frame.
tl::Mesh without_inside(tl::Mesh m, tl::Vec2 lo, tl::Vec2 hi) {
    const auto inside = [&](uint32_t i) {
        const tl::Vec3& p = m.vertices[i].position;
        return p.x >= lo.x && p.x <= hi.x && p.z >= lo.y && p.z <= hi.y;
    };
    std::vector<uint32_t> kept;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t* v = &m.indices[t];
        if (inside(v[0]) && inside(v[1]) && inside(v[2])) continue;
        kept.insert(kept.end(), v, v + 3);
    }
    m.indices = std::move(kept);
    m.changed();
    return m;
}

// Striped grass with the markings of the half the play runs into, the goal with its net
// (which stops the shot), advertising boards and the stands.
void build_pitch(tl::Engine& engine) {
    tl::Object& pitch = engine.create_object("Pitch");
    const int stripes = 14;
    const tl::Vec2 stripe_size(48, 5);
    const auto stripe = tl::share(tl::shapes::plane(stripe_size, 16));  // fine enough for light per vertex
    for (int i = 0; i < stripes; ++i) {
        const tl::Color green = i % 2 ? tl::Color::rgb(0x2d7a35) : tl::Color::rgb(0x37893e);
        solid(pitch, "Grass", stripe, plain(green, 0.02f), {0, 0, kGoalZ + 7.5f - stripe_size.y * i});
    }
    // The darker ground round the stripes, 90 by 110 centred on z = 10.
    const float grass_far = kGoalZ + 7.5f + stripe_size.y * 0.5f, grass_near = grass_far - stripe_size.y * stripes;
    const tl::Mesh surround = without_inside(tl::shapes::plane({90, 110}, 24), {-stripe_size.x * 0.5f, grass_near - 10},
                                             {stripe_size.x * 0.5f, grass_far - 10});
    solid(pitch, "Surround", tl::share(surround), plain(tl::Color::rgb(0x245f2b), 0.0f), {0, -0.01f, 10});
    wall(pitch, "Ground", {0, -0.5f, 10}, {90, 1, 110});

    tl::Object& lines = engine.create_object("Lines", &pitch);
    const float half_width = 21;
    line(lines, {-half_width, kGoalZ}, {half_width, kGoalZ});
    line(lines, {-half_width, kGoalZ}, {-half_width, kHalfwayZ - 8});
    line(lines, {half_width, kGoalZ}, {half_width, kHalfwayZ - 8});
    line(lines, {-half_width, kHalfwayZ}, {half_width, kHalfwayZ});
    arc(lines, {0, kHalfwayZ}, 9.15f, -90, 90, 24);
    // The penalty box, the goal area, the spot and the arc outside the box.
    const float box = kGoalZ - 16.5f, area = kGoalZ - 5.5f;
    line(lines, {-20.15f, box}, {20.15f, box});
    line(lines, {-20.15f, box}, {-20.15f, kGoalZ});
    line(lines, {20.15f, box}, {20.15f, kGoalZ});
    line(lines, {-9.16f, area}, {9.16f, area});
    line(lines, {-9.16f, area}, {-9.16f, kGoalZ});
    line(lines, {9.16f, area}, {9.16f, kGoalZ});
    solid(lines, "Spot", tl::share(tl::shapes::cylinder(0.15f, 0.01f, 16)), plain(paper, 0.0f),
          {0, 0.006f, kGoalZ - 11});
    arc(lines, {0, kGoalZ - 11}, 9.15f, 143, 217, 10);
    solid(lines, "CentreSpot", tl::share(tl::shapes::cylinder(0.15f, 0.01f, 16)), plain(paper, 0.0f),
          {0, 0.006f, kHalfwayZ});

    tl::Object& goal = engine.create_object("Goal", &pitch);
    goal.set_position({0, 0, kGoalZ});
    const tl::Material white = plain(paper, 0.5f, tl::Shading::Pixel);
    const auto post = tl::share(tl::shapes::cylinder(0.07f, 2.44f));
    solid(goal, "PostLeft", post, white, {-3.66f, 1.22f, 0});
    solid(goal, "PostRight", post, white, {3.66f, 1.22f, 0});
    solid(goal, "Crossbar", tl::share(tl::shapes::cylinder(0.07f, 7.46f)), white, {0, 2.44f, 0}, {0, 0, 90});
    tl::Material net = plain(tl::Color(1, 1, 1, 0.4f), 0.0f);
    net.transparent = true;
    solid(goal, "NetBack", tl::share(tl::shapes::box({7.3f, 2.4f, 0.03f})), net, {0, 1.2f, 2.0f});
    solid(goal, "NetRoof", tl::share(tl::shapes::box({7.3f, 0.03f, 2.0f})), net, {0, 2.42f, 1.0f});
    solid(goal, "NetLeft", tl::share(tl::shapes::box({0.03f, 2.4f, 2.0f})), net, {-3.66f, 1.2f, 1.0f});
    solid(goal, "NetRight", tl::share(tl::shapes::box({0.03f, 2.4f, 2.0f})), net, {3.66f, 1.2f, 1.0f});
    // Thick enough that a shot, a third of a metre a physics step, cannot pass through.
    wall(goal, "NetBackWall", {0, 1.5f, 3.0f}, {9.6f, 3.0f, 2.0f});
    wall(goal, "NetRoofWall", {0, 2.95f, 1.0f}, {9.6f, 1.0f, 2.4f});
    wall(goal, "NetLeftWall", {-4.16f, 1.5f, 1.0f}, {1.0f, 3.0f, 2.4f});
    wall(goal, "NetRightWall", {4.16f, 1.5f, 1.0f}, {1.0f, 3.0f, 2.4f});

    // Boards in the club's colours behind the goal and along the touchlines.
    const tl::Color boards[4] = {kit::colors::blue, kit::colors::gold, kit::colors::red, kit::colors::green};
    const auto board = tl::share(tl::shapes::box({6, 0.9f, 0.15f}));
    for (int i = 0; i < 8; ++i)
        solid(pitch, "Board", board, plain(boards[i % 4], 0.3f), {-21 + 6.0f * i, 0.45f, kGoalZ + 4.5f});
    const auto side_board = tl::share(tl::shapes::box({0.15f, 0.9f, 6}));
    for (int i = 0; i < 7; ++i) {
        solid(pitch, "Board", side_board, plain(boards[(i + 1) % 4], 0.3f), {-24, 0.45f, kGoalZ + 1 - 6.0f * i});
        solid(pitch, "Board", side_board, plain(boards[(i + 3) % 4], 0.3f), {24, 0.45f, kGoalZ + 1 - 6.0f * i});
    }
    // The stands face the pitch: each rises away from it.
    add_stand(engine, pitch, "StandBack", plain(paper, 0.05f), 70, 6, 0.9f, 21, {0, 0, kGoalZ + 8}, {0, 180, 0});
    add_stand(engine, pitch, "StandLeft", plain(paper, 0.05f), 70, 6, 0.9f, 22, {-28, 0, 8}, {0, 90, 0});
    add_stand(engine, pitch, "StandRight", plain(paper, 0.05f), 70, 6, 0.9f, 23, {28, 0, 8}, {0, -90, 0});

    // Past this the ball can be shot at goal.
    tl::Object& zone = engine.create_object("ShootingZone", &pitch);
    zone.set_tag("ChangeBallEvent");
    zone.set_position({0, 1, kZoneZ});
    zone.add_component<tl::BoxCollider>(tl::Vec3(40, 2, 1)).set_trigger(true);
    zone.add_component<ChangeBallEvent>();
}

// ----- the players ----------------------------------------------------------------------

struct Models {
    std::shared_ptr<const tl::AnimatorController> player, jogger, keeper;
};

// The roster entry whose model plays the runner: the strongest attacker on the user's
// pitch.
int runner_index(const LevelAssetCreate* asset) {
    int best = 9, best_overall = -1;
    if (!asset) return best;
    for (const auto& card : *asset->allCards) {
        if (!card->isOwnedByPlayer || card->lastPosIndex < 0 || card->playPos != PositionEnum::Atk)
            continue;
        if (card->overall > best_overall) best = card->indexInManager, best_overall = card->overall;
    }
    return best;
}

// A match copy of roster entry i's model, on the match's controller and without the
// training performer.
tl::Object& clone_model(tl::Engine& engine, int index, const char* name, tl::Vec3 position, float yaw,
                        const std::shared_ptr<const tl::AnimatorController>& controller) {
    tl::Resources& resources = tl::service<tl::Resources>();
    tl::Ref<tl::Object> model = resources.get_template("Models/Player" + std::to_string(index));
    tl::Object& clone = engine.instantiate(*model, position, tl::quat_from_euler({0, yaw, 0}));
    clone.set_name(name);
    tl::Object& performer = *clone.child(0);
    performer.get_component<tl::Animator>()->set_controller(controller);
    if (auto* drill = performer.get_component<MidfielderBehaviour>()) engine.destroy(*drill);
    return clone;
}

tl::ParticleSystem* sweat_of(tl::Object& model) {
    tl::Object* head = player_limb_anchors(model)[2];
    tl::Object* sweat = head ? head->find_child("Sweat") : nullptr;
    return sweat ? sweat->get_component<tl::ParticleSystem>() : nullptr;
}

void keep_stride(tl::Object& model, std::function<float()> pace) {
    auto& stride = model.add_component<MatchStride>();
    stride.animator = model.child(0)->get_component<tl::Animator>();
    stride.pace = std::move(pace);
}

tl::Object& build_runner(tl::Engine& engine, const Models& models, int index) {
    tl::Object& runner = clone_model(engine, index, "Runner", kRunnerStart, 0, models.player);
    // The body that touches the ball and that the opponent tackles.
    tl::Object& body = engine.create_object("Body", &runner);
    body.set_tag("Stopper");
    auto& shape = body.add_component<tl::CapsuleCollider>(0.3f, 1.6f);
    shape.set_center({0, 0.8f, 0.15f});
    shape.set_trigger(true);

    auto& duel = runner.add_component<EndMatchPlayer>();
    duel.speed = kRunnerSpeed;
    duel.myTapPow = kTapPower;
    duel.dinlenmeHizi = kRecovery;
    duel.mySkin = runner.child(0)->child(8);
    duel.dripWater = sweat_of(runner);
    keep_stride(runner, [duel = tl::Ref<EndMatchPlayer>(duel)] { return duel ? duel->speed : 0.0f; });
    return runner;
}

void build_opponent(tl::Engine& engine, const Models& models) {
    tl::Object& opponent = clone_model(engine, kOpponentModel, "Opponent", kOpponentStart, 0, models.player);
    auto& chase = opponent.add_component<EndMatchEnemy>();
    chase.diffLevels.assign(std::begin(kOpponentSpeeds), std::end(kOpponentSpeeds));
    keep_stride(opponent, [chase = tl::Ref<EndMatchEnemy>(chase)] { return chase ? chase->speed : 0.0f; });
    // The tackle reaches across to the runner's line, a little ahead of the opponent.
    tl::Object& tackle = engine.create_object("Tackle", &opponent);
    tackle.set_local_position({0.35f, 0.8f, 0.5f});
    tackle.add_component<tl::BoxCollider>(tl::Vec3(1.6f, 1.6f, 0.6f)).set_trigger(true);
    tackle.add_component<stopperScript>();
}

void build_keeper(tl::Engine& engine, const Models& models) {
    tl::Object& keeper = clone_model(engine, kKeeperModel, "Keeper", kKeeperStart, 180, models.keeper);
    keeper.add_component<EndMatchKeeper>();
}

// Team-mates and opponents jogging up the pitch with the play, and the referee, who keeps
// jogging between points (the last figure of the group).
void build_idle_figures(tl::Engine& engine, const Models& models) {
    tl::Object& group = engine.create_object("Idles");
    group.add_component<MomIdles>();
    struct Figure {
        int index;
        tl::Vec3 at;
    };
    // Three of the roster's attackers in the user's kit, three defenders in the rivals'.
    const Figure figures[] = {{11, {-6.5f, 0, 4}}, {12, {6, 0, 2}},    {13, {9, 0, 9}},
                              {20, {-9.5f, 0, 7}}, {22, {4.5f, 0, 11}}, {23, {-4.5f, 0, 13}}};
    for (const Figure& f : figures) {
        tl::Object& figure = clone_model(engine, f.index, "Figure", f.at, 0, models.jogger);
        figure.set_parent(&group);
        figure.add_component<MatchIdlePlayers>();
    }
    tl::Object& referee = clone_model(engine, kRefereeModel, "Referee", {5.5f, 0, 12}, 0, models.jogger);
    referee.set_parent(&group);
    referee.add_component<MatchIdlePlayers>();
    // A dark kit over the keeper's colours.
    for (const char* part : {"Jersey", "Shorts", "Socks"})
        referee.child(0)->find_child(part)->get_component<tl::MeshRenderer>()->edit_material().color =
            tl::Color(0.14f, 0.15f, 0.17f);
    referee.child(0)->find_child("Gloves")->set_active(false);
}

void build_match_ball(tl::Engine& engine) {
    tl::Object& ball = engine.create_object("MatchBall");
    ball.set_position(kBallStart);
    auto& body = ball.add_component<tl::Rigidbody>();
    body.set_mass(0.8f);
    body.set_drag(0.2f);
    body.set_use_gravity(false);
    // It moves along the way it faces; only its visible part spins.
    body.set_freeze_rotation(true);
    ball.add_component<tl::SphereCollider>(kBallRadius);
    // The runner's touch reaches a little further than the ball itself.
    ball.add_component<tl::SphereCollider>(0.3f).set_trigger(true);
    ball.add_component<MAtchBall>();
    tl::Object& look = build_ball(engine, tl::share(tl::shapes::football(kBallRadius)), &ball, 0);
    look.get_component<tl::BlobShadow>()->set_ground(0);
}

void build_world(tl::Engine& engine, tl::Object& runner) {
    tl::Object& sun = engine.create_object("Sun");
    sun.set_local_euler({50, 150, 0});
    // An afternoon sun over the stand on the left, soft enough for the grass to stay green.
    auto& light = sun.add_component<tl::DirectionalLight>();
    light.set_intensity(0.8f);
    light.set_ambient(tl::Color(0.45f, 0.5f, 0.6f), tl::Color(0.3f, 0.34f, 0.26f));

    // High behind the runner, looking up the pitch: the chaser at the bottom of the
    // picture, the goal at the top.
    const tl::Vec3 offset{2.2f, 6.5f, -10.5f};
    tl::Object& camera = engine.create_object("MatchCamera");
    camera.set_position(runner.position() + offset);
    camera.set_local_euler({27, -10, 0});
    auto& cam = camera.add_component<tl::Camera>();
    cam.set_field_of_view(55);
    cam.set_background(tl::Color::rgb(0x8fd3ff));
    auto& follow = camera.add_component<CameraFollow>();
    follow.target = runner;
    follow.offset = offset;
    follow.smoothSpeed = 0.08f;
}

// ----- the screen -------------------------------------------------------------------------

std::shared_ptr<const tl::AnimatorController> single_state(std::shared_ptr<const tl::AnimationClip> clip) {
    auto c = std::make_shared<tl::AnimatorController>();
    const int base = c->add_layer("Base");
    c->add_state(base, clip->name, clip);
    return c;
}

// A big word that pops in each time it is shown.
tl::Object& shout(tl::Object& hud, const char* name, const char* word, tl::Color color) {
    // Between the goal mouth and the runner, who stays in the lower middle of the picture.
    tl::Object& o = kit::place(hud, name, {0.5f, 0.5f}, {0, 170}, {1000, 280});
    kit::label(o, word, 210, color, tl::TextAnchor::MiddleCenter, true);
    auto& outline = o.add_component<tl::Outline>();
    outline.color = tl::Color(0.04f, 0.08f, 0.1f, 0.85f);
    outline.distance = {6, -6};
    static const auto pop = single_state(tl::ClipBuilder("Pop")
                                             .scale("", {{0, tl::Vec3(0.2f)}, {0.22f, tl::Vec3(1.25f)}, {0.4f, tl::Vec3(1)}})
                                             .euler("", {{0, {0, 0, -12}}, {0.3f, {0, 0, 4}}, {0.45f, {0, 0, 0}}})
                                             .build());
    o.add_component<tl::Animator>(pop);
    o.set_active(false);
    return o;
}

// Child 0 of the HUD: the prompt that waits with the score board for the first press.
void build_prompt(tl::Object& hud) {
    tl::Object& prompt = kit::place(hud, "TapPrompt", {0.5f, 0}, {0, 440}, {720, 130});
    kit::panel(prompt, kit::colors::backdrop, 65, true).set_pointer_target(false);
    tl::Object& text = kit::fill(prompt, "Label", 50, 0, 190, 0);
    kit::label(text, "HOLD TO RUN", 58, paper, tl::TextAnchor::MiddleCenter, true);
    tl::Object& finger = kit::place(prompt, "Finger", {1, 0.5f}, {-50, -46}, {120, 144});
    kit::image(finger, "UI/Finger").preserve_aspect = true;
    static const auto press = single_state(tl::ClipBuilder("Press")
                                               .loop()
                                               .scale("Finger", {{0, tl::Vec3(1)}, {0.35f, tl::Vec3(0.86f)},
                                                                 {0.55f, tl::Vec3(0.86f)}, {1.0f, tl::Vec3(1)}})
                                               .build());
    prompt.add_component<tl::Animator>(press);
}

// The score, each side's name, and the goal target under them.
tl::Text& build_score_board(tl::Object& hud, tl::Color home, tl::Color away) {
    tl::Object& board = kit::place(hud, "ScoreBoard", {0.5f, 1}, {0, -70}, {780, 190});
    kit::panel(board, kit::colors::night.with_alpha(0.92f), 48, true).set_pointer_target(false);
    auto side = [&board](const char* name, const char* caption, tl::Color color, float x) {
        tl::Object& badge = kit::place(board, name, {x, 0.5f}, {0, 0}, {210, 112});
        badge.rect()->set_pivot({0.5f, 0.5f});
        kit::panel(badge, color, 56, false).set_pointer_target(false);
        kit::label(kit::fill(badge, "Label"), caption, 48, paper, tl::TextAnchor::MiddleCenter, true);
    };
    side("Home", "YOU", home, 0.17f);
    side("Away", "RIVAL", away, 0.83f);
    tl::Object& score = kit::place(board, "Score", {0.5f, 0.5f}, {0, 0}, {320, 160});
    score.rect()->set_pivot({0.5f, 0.5f});
    return kit::label(score, "0 - 0", 100, paper, tl::TextAnchor::MiddleCenter, true);
}

tl::Text& build_goal_target(tl::Object& hud) {
    tl::Object& pill = kit::place(hud, "GoalWins", {0.5f, 1}, {0, -275}, {380, 74});
    kit::panel(pill, kit::colors::gold, 37, true).set_pointer_target(false);
    return kit::label(kit::fill(pill, "Label"), "", 40, ink, tl::TextAnchor::MiddleCenter, true);
}

// The runner's breath: a ring that empties as he tires.
tl::Image& build_stamina(tl::Object& hud) {
    tl::Object& gauge = kit::place(hud, "Stamina", {0.5f, 0}, {0, 130}, {230, 230});
    auto& back = kit::image(gauge, "UI/Circle", kit::colors::night.with_alpha(0.85f));
    back.corner_radius = 115;  // a round shadow under the round gauge
    back.shadow.enabled = true;
    tl::Object& fill = kit::fill(gauge, "Fill", 10, 10, 10, 10);
    auto& ring = kit::image(fill, "UI/Circle", kit::colors::green);
    ring.type = tl::ImageType::Filled;
    ring.fill_method = tl::FillMethod::Radial360;
    ring.fill_origin = 2;
    ring.fill_clockwise = true;
    kit::image(kit::fill(gauge, "Inner", 34, 34, 34, 34), "UI/Circle", kit::colors::night);
    kit::image(kit::fill(gauge, "Icon", 62, 62, 62, 62), "UI/Lightning").preserve_aspect = true;
    tl::Object& caption = kit::place(gauge, "Label", {0.5f, 0}, {0, -62}, {230, 56});
    kit::panel(caption, kit::colors::night.with_alpha(0.85f), 28, false).set_pointer_target(false);
    kit::label(kit::fill(caption, "Text"), "STAMINA", 34, paper, tl::TextAnchor::MiddleCenter, true);
    return ring;
}

tl::Object& build_arrow(tl::Object& hud) {
    tl::Object& arrow = kit::place(hud, "Arrow", {0.5f, 0}, {0, 640}, {150, 150});
    tl::Object& icon = kit::fill(arrow, "Icon");
    kit::image(icon, "Icons/Up", kit::colors::gold).preserve_aspect = true;
    static const auto bob = single_state(tl::ClipBuilder("Bob")
                                             .loop()
                                             .anchored_position("Icon", {{0, {0, 0}}, {0.4f, {0, 36}}, {0.8f, {0, 0}}})
                                             .build());
    arrow.add_component<tl::Animator>(bob);
    return arrow;
}

// The prize chest: it wobbles now and then, and once opened it bursts with light and
// coins. The lid opens (the open picture takes the closed one's place) and the coins arc
// out and come to rest on the ground at the chest's foot, on the pitch side.
constexpr tl::Vec2 kChestSize{190, 170};
constexpr float kChestCoin = 70;
// Where each coin comes to rest, from the chest's centre (y up): in a row along its foot,
// towards the middle of the screen, since the chest stands by the screen's right edge.
constexpr tl::Vec2 kCoinRest[3] = {{-40, kChestCoin * 0.5f - kChestSize.y * 0.5f + 2},
                                   {-105, kChestCoin * 0.5f - kChestSize.y * 0.5f},
                                   {-165, kChestCoin * 0.5f - kChestSize.y * 0.5f + 4}};

// A coin's flight from the open chest to its resting place: a throw over the rim, the
// landing, one small bounce.
std::vector<tl::ClipKey> coin_flight(float start, tl::Vec2 rest, float height) {
    std::vector<tl::ClipKey> keys;
    const tl::Vec2 from{0, 10};
    constexpr int kSteps = 12;
    constexpr float kFlight = 0.55f;
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        const tl::Vec2 p = from + (rest - from) * u + tl::Vec2(0, 4 * height * u * (1 - u));
        keys.push_back({start + kFlight * u, tl::Vec4(p, 0, 0), tl::Interp::Linear});
    }
    keys.push_back({start + kFlight + 0.1f, tl::Vec4(rest + tl::Vec2(0, 16), 0, 0), tl::Interp::Linear});
    keys.push_back({start + kFlight + 0.2f, tl::Vec4(rest, 0, 0), tl::Interp::Linear});
    return keys;
}

void build_chest(tl::Object& hud) {
    // Low on the right, clear of the goal at the top of the view and of the stamina ring.
    tl::Object& chest = kit::place(hud, "Chest", {1, 0}, {-40, 205}, kChestSize);
    tl::Object& glow = kit::place(chest, "Glow", {0.5f, 0.5f}, {0, 0}, {420, 420});
    glow.rect()->set_pivot({0.5f, 0.5f});
    kit::image(glow, "UI/Glow", kit::colors::gold.with_alpha(0.9f));
    glow.set_local_scale(tl::Vec3(0));
    tl::Object& box = kit::fill(chest, "Box");
    kit::image(kit::fill(box, "Closed"), "UI/Chest").preserve_aspect = true;
    tl::Object& opened = kit::fill(box, "Open");
    kit::image(opened, "UI/ChestOpen").preserve_aspect = true;
    opened.set_active(false);
    for (int i = 0; i < 3; ++i) {
        tl::Object& coin = kit::place(chest, "Coin", {0.5f, 0.5f}, {0, 0}, {kChestCoin, kChestCoin});
        coin.rect()->set_pivot({0.5f, 0.5f});
        kit::image(coin, "UI/Coin");
        coin.set_active(false);
    }

    static const std::shared_ptr<const tl::AnimatorController> controller = [] {
        auto c = std::make_shared<tl::AnimatorController>();
        c->add_parameter("toOpen", tl::ParamType::Bool);
        const int base = c->add_layer("Base");
        c->add_state(base, "Closed",
                     tl::ClipBuilder("Closed")
                         .loop()
                         .euler("Box", {{0, {0, 0, 0}}, {2.0f, {0, 0, 0}}, {2.1f, {0, 0, 7}}, {2.2f, {0, 0, -7}},
                                        {2.3f, {0, 0, 5}}, {2.4f, {0, 0, 0}}, {3.0f, {0, 0, 0}}})
                         .build());
        tl::ClipBuilder open("Open");
        open.euler("Box", {{0, {0, 0, 0}}, {0.08f, {0, 0, 12}}, {0.16f, {0, 0, -12}}, {0.24f, {0, 0, 10}},
                           {0.32f, {0, 0, -10}}, {0.4f, {0, 0, 0}}})
            .scale("Box", {{0, tl::Vec3(1)}, {0.4f, tl::Vec3(0.9f)}, {0.6f, tl::Vec3(1.3f)}, {0.9f, tl::Vec3(1.1f)}})
            .active("Box/Closed", {{0, true}, {0.45f, false}})
            .active("Box/Open", {{0, false}, {0.45f, true}})
            .scale("Glow", {{0, tl::Vec3(0)}, {0.45f, tl::Vec3(0)}, {0.8f, tl::Vec3(1.2f)}, {1.4f, tl::Vec3(1)}})
            .euler("Glow", {{0.45f, {0, 0, 0}}, {4.0f, {0, 0, 180}}});
        for (int i = 0; i < 3; ++i) {
            const std::string coin = "Coin[" + std::to_string(i) + "]";
            const float t = 0.55f + 0.12f * static_cast<float>(i);
            open.active(coin, {{0, false}, {t, true}})
                .track(coin, "anchoredPosition", tl::ValueKind::Vec2, coin_flight(t, kCoinRest[i], 150 + 30.0f * i));
        }
        c->add_state(base, "Open", open.build());
        c->add_transition(base, "Closed", "Open").when("toOpen", tl::Cond::If).blend(0.05f);
        return c;
    }();
    auto& animator = chest.add_component<tl::Animator>(controller);
    chest.add_component<OpenChest>().myAnimator = animator;
}

void build_hud(tl::Object& canvas, EndMatchPlayer& runner, tl::Color home, tl::Color away) {
    tl::Object& hud = kit::fill(canvas, "Hud");
    build_prompt(hud);
    tl::Text& score = build_score_board(hud, home, away);
    auto& board = hud.child(1)->add_component<ScoreBoard>();
    board.scoreText = score;
    board.goalWinsText = build_goal_target(hud);
    runner.radialImg = build_stamina(hud);
    runner.arrow = build_arrow(hud);
    runner.goalText = shout(hud, "GoalText", "GOAL!", kit::colors::gold);
    runner.ouchText = shout(hud, "OuchText", "OUCH!", kit::colors::red);
    build_chest(hud);
}

}  // namespace

void build_match_scene(tl::Engine& engine, tl::Scene&) {
    engine.create_object("GameManager").add_component<GameManager>();
    engine.create_object("GameAudioSource").add_component<GameAudioSource>();
    engine.create_object("AnalyticsManager").add_component<AnalyticsManager>();
    engine.create_object("LevelManager").add_component<LevelManager>().isInXdScene = true;
    engine.create_object("TapMatch").add_component<TapMatch>();

    tl::Resources& resources = tl::service<tl::Resources>();
    const auto asset = resources.get<LevelAssetCreate>("Scriptables/LevelAsset");
    const tl::Object& any_model = *resources.get_template("Models/Player0");
    const tl::AnimatorController& model = *any_model.child(0)->get_component<tl::Animator>()->controller();
    static const Models models{make_match_player_controller(model), make_match_player_controller(model, 0.7f),
                               make_match_keeper_controller(model)};

    build_pitch(engine);
    const int runner_model = runner_index(asset.get());
    tl::Object& runner = build_runner(engine, models, runner_model);
    build_opponent(engine, models);
    build_keeper(engine, models);
    build_idle_figures(engine, models);
    build_match_ball(engine);
    build_world(engine, runner);

    tl::Object& canvas = tl::create_canvas(engine, "Canvas");
    canvas.add_component<UIScaler>();
    // The badges wear the colours of the runner's and the opponent's shirts.
    const PositionEnum play_pos = asset ? asset->allCards->at(static_cast<size_t>(runner_model))->playPos : PositionEnum::Atk;
    build_hud(canvas, *runner.get_component<EndMatchPlayer>(), jersey_color(static_cast<int>(play_pos)), jersey_color(static_cast<int>(kit::kRivalKit)));
    tl::Object& blocker = kit::fill(canvas, "TransitionBlocker");
    auto& img = blocker.add_component<tl::Image>();
    img.set_color(tl::Color::clear());
    img.set_pointer_target(false);
    blocker.add_component<TransitionInputBlocker>();
    build_transition(canvas, true);
}
