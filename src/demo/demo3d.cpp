/*
 * Assembles a 3D show scene in code: a pitch with goal, boards and crowd, two animated players,
 * three balls and a UI card with a live picture of one player. The pitch builder merges many small
 * shapes into a few meshes and is callable on its own with any parent. The scene builder places
 * the objects and sets the fields of the small motion components, which start their tweens in
 * on_start. The card's picture comes from a second camera, tied to the player by a shared render
 * layer.
 */
#include "demo/demo3d.h"

#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/core/service.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_view.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/player_model.h"

using namespace tl;

namespace {

// A ball turning about its own x axis as it flies.
struct Spin : ComponentT<Spin> {
    float degrees_per_second = 360;
    void update() override {
        const float dt = object().engine().time().delta_time;
        // Multiplying on the right applies the turn in the object's own frame, so the axis travels
        // with the ball. At 360 degrees per second, a frame of 1/60 s adds 6 degrees.
        object().set_local_rotation(object().local_rotation() * quat_from_euler({degrees_per_second * dt, 0, 0}));
    }
};

// Flies its object back and forth between two spots on a jump arc.
struct ArcFlight : ComponentT<ArcFlight> {
    Vec3 from{0}, to{0};
    float height = 1, seconds = 1;
    // The fields are read once, here. Whoever adds the component must set them before it starts;
    // later changes have no effect on the running tween.
    void on_start() override {
        object().set_position(from);
        jump_to(object(), to, height, 1, seconds).ease(Ease::InOutSine).loops(-1, Loop::Yoyo);
    }
};

// Hops on the spot.
struct Hop : ComponentT<Hop> {
    float height = 0.3f, seconds = 0.6f;
    void on_start() override {
        // The jump ends where it began, so the loop restarts without a jerk and needs no Yoyo. The
        // position is taken at start, so the object must be in place by then.
        jump_to(object(), object().position(), height, 1, seconds).ease(Ease::Linear).loops(-1);
    }
};

// The pitch and the stands: big, flat and far, lit at their corners.
Material flat(const Color& c, float specular = 0) {
    Material m;
    m.color = c;
    m.specular = specular;
    m.rim = 0;
    m.shading = Shading::Vertex;
    return m;
}

Object& solid(Engine& e, Object& parent, const char* name, Mesh mesh, const Material& material) {
    Object& o = e.create_object(name, &parent);
    o.add_component<MeshRenderer>(share(std::move(mesh)), material);
    return o;
}

// Points are (x, z) on the ground. The box is long along z and is turned by the yaw of b - a: for
// a line along x, atan2(44, 0) gives 90 degrees. The extra width in the length carries each end
// half a width past its point, which closes the corners where two lines meet. At 0.01 high and
// centred on 0.005, the box rises just above the grass.
void add_line(MeshBuilder& m, Vec2 a, Vec2 b, float width = 0.12f) {
    const Vec2 d = b - a;
    const float len = glm::length(d);
    const float yaw = glm::degrees(std::atan2(d.x, d.y));
    const Vec2 mid = (a + b) * 0.5f;
    m.add(shapes::box({width, 0.01f, len + width}), place({mid.x, 0.005f, mid.y}, {0, yaw, 0}));
}

// Kit colours of the crowd, with a few skin tones for faces.
constexpr unsigned kCrowd[] = {0xe5483b, 0x2f7fe8, 0xffffff, 0xf5a623, 0x8a56e2, 0x1b1b1e, 0xf3cfb1, 0xa8714a};

}  // namespace

void build_training_pitch(Engine& e, Object& parent) {
    {
        MeshBuilder m;
        // Twenty strips, each 4 deep, with centres from z = 16 down to z = -60, cover the ground
        // from 18 to -62 without gaps. The shade alternates with the index.
        for (int i = 0; i < 20; ++i)
            m.add(shapes::plane({70, 4}, 3), place({0, 0, 16 - 4.0f * static_cast<float>(i)}), Color::rgb(i % 2 ? 0x2f7a33 : 0x3b8c3c));
        // The colours are already in the mesh parts, so the material stays white and does not tint
        // them.
        solid(e, parent, "Grass", m.build(), flat(Color::white()));
    }
    {
        // The goal end of the pitch: goal line, penalty box, goal box and spot.
        MeshBuilder m;
        const float goal_z = -11;
        add_line(m, {-22, goal_z}, {22, goal_z});
        add_line(m, {-10, goal_z}, {-10, goal_z + 8});
        add_line(m, {10, goal_z}, {10, goal_z + 8});
        add_line(m, {-10, goal_z + 8}, {10, goal_z + 8});
        add_line(m, {-4, goal_z}, {-4, goal_z + 2.5f});
        add_line(m, {4, goal_z}, {4, goal_z + 2.5f});
        add_line(m, {-4, goal_z + 2.5f}, {4, goal_z + 2.5f});
        m.add(shapes::cylinder(0.14f, 0.01f, 16), place({0, 0.005f, goal_z + 5.5f}));
        solid(e, parent, "Lines", m.build(), flat(Color::rgb(0xf4f7f2)));
    }
    {
        MeshBuilder frame, net;
        const float z = -11, w = 3.66f, h = 2.44f, depth = 1.8f;
        for (float x : {-w, w}) frame.add(shapes::cylinder(0.06f, h, 12), place({x, h / 2, z}));
        // Turned 90 degrees to lie along x. The extra 0.12 is twice the post radius, so the bar
        // reaches the outer side of both posts.
        frame.add(shapes::cylinder(0.06f, 2 * w + 0.12f, 12), place({0, h, z}, {0, 0, 90}));
        // One strand of length 1 is reused for the whole net; the y scale at each use sets its
        // real length.
        const Mesh strand = shapes::cylinder(0.01f, 1, 3, false);
        constexpr float kMesh = 0.42f;  // the net's holes, a little large: every strand costs
        // Each step hangs one strand down the back and lays one along the roof. Starting from
        // -3.66 in steps of 0.42 gives 18 of them, the last at x = 3.48. The small addition to the
        // limit keeps rounding from dropping a strand that falls right on it.
        for (float x = -w; x <= w + 1e-3f; x += kMesh) {
            net.add(strand, place({x, h / 2, z - depth}, Vec3(0), {1, h, 1}));
            net.add(strand, place({x, h, z - depth / 2}, {90, 0, 0}, {1, depth, 1}));
        }
        // The crosswise strands of the back, 6 of them, from the ground up to y = 2.1.
        for (float y = 0; y <= h + 1e-3f; y += kMesh) net.add(strand, place({0, y, z - depth}, {0, 0, 90}, {1, 2 * w, 1}));
        // Goes from the crossbar to the back: each step adds one strand across the roof and an
        // upright on both sides.
        for (float d = 0; d <= depth + 1e-3f; d += kMesh) {
            net.add(strand, place({0, h, z - d}, {0, 0, 90}, {1, 2 * w, 1}));
            for (float x : {-w, w}) net.add(strand, place({x, h / 2, z - d}, Vec3(0), {1, h, 1}));
        }
        // The level strands of the two sides, at the same heights as those of the back, so that
        // they meet at the corners.
        for (float y = 0; y <= h + 1e-3f; y += kMesh)
            for (float x : {-w, w}) net.add(strand, place({x, y, z - depth / 2}, {90, 0, 0}, {1, depth, 1}));
        solid(e, parent, "Goal", frame.build(), flat(Color::rgb(0xfafafa), 0.5f));
        solid(e, parent, "Net", net.build(), flat(Color::rgb(0xdfe6ec)));
    }
    {
        MeshBuilder m;
        const unsigned colours[] = {0x1f6fd1, 0xffffff, 0xf39c12, 0xe5483b};
        // Boards 3.9 wide at a spacing of 4.2 leave gaps of 0.3. The first centre, -23.1, is half
        // of the 11 spacings, which centres the row on the goal.
        for (int i = 0; i < 12; ++i)
            m.add(shapes::box({3.9f, 0.9f, 0.12f}), place({-23.1f + 4.2f * static_cast<float>(i), 0.45f, -15.5f}),
                  Color::rgb(colours[i % 4]));
        solid(e, parent, "Boards", m.build(), flat(Color::white()));
    }
    {
        MeshBuilder stand, crowd;
        // The fixed seed gives the same crowd on every run. All draws share this one generator, so
        // an added or removed draw changes every spectator after it.
        Random r(2024);
        // Spectators are flat cut-outs facing the pitch: a body and a head, two quads.
        auto upright = [](const Mesh& flat, float turn) {
            // The quad is first spun while lying flat and only then stood up. Two separate builds
            // fix that order; the spin has to come first to turn the head into a diamond within
            // its own plane.
            MeshBuilder turned, stood;
            turned.add(flat, place(Vec3(0), {0, turn, 0}));
            stood.add(turned.build(), place(Vec3(0), {90, 0, 0}));
            return stood.build();
        };
        const Mesh body = upright(shapes::plane({0.3f, 0.36f}), 0);
        const Mesh head = upright(shapes::plane({0.15f, 0.15f}), 45);  // a diamond reads round this far off
        for (int tier = 0; tier < 6; ++tier) {
            // Each tier is 1.6 further back and 1 higher, so the tops climb from 0.8 to 5.8. Every
            // box stands on the ground, and the tier in front hides its lower part.
            const float z = -17.4f - 1.6f * static_cast<float>(tier);
            const float top = 0.8f + 1.0f * static_cast<float>(tier);
            stand.add(shapes::box({70, top, 1.6f}), place({0, top / 2, z}), Color::rgb(tier % 2 ? 0x55627a : 0x5f6c85));
            for (float x = -34; x < 34; x += 0.38f) {
                if (r.range(0, 10) < 2) continue;  // empty seats
                // The 0.18 is half the body's height, which puts its lower edge on the tier. The
                // head's centre is 0.27 higher, 0.09 above the body's top; its diamond reaches
                // about 0.106 down, so no gap shows between them.
                const Vec3 at(x + r.range(-0.05f, 0.05f), top + 0.18f, z + r.range(-0.2f, 0.25f));
                // The first six entries of kCrowd are for bodies and the last two for heads. A
                // colour added to the table means adjusting these ranges.
                crowd.add(body, place(at), Color::rgb(kCrowd[r.range(0, 6)]));
                crowd.add(head, place(at + Vec3(0, 0.27f, 0)), Color::rgb(kCrowd[r.range(6, 8)]));
            }
        }
        // The back wall, just over the top tier, with a roof edge in the kit colours.
        stand.add(shapes::box({70, 6.6f, 1}), place({0, 3.3f, -27.2f}), Color::rgb(0x2c3b57));
        stand.add(shapes::box({70, 0.35f, 1.4f}), place({0, 6.75f, -27.0f}), Color::rgb(0x2f7fe8));
        solid(e, parent, "Stands", stand.build(), flat(Color::white()));
        solid(e, parent, "Crowd", crowd.build(), flat(Color::white()));
    }
}

void build_demo3d_scene(Engine& e, Scene&) {
    Resources& resources = service<Resources>();
    const PlayerModelKit kit = make_player_model_kit();

    Object& world = e.create_object("World");
    build_training_pitch(e, world);

    Object& sun = e.create_object("Sun");
    sun.set_rotation(look_rotation({-0.35f, -0.9f, -0.45f}));
    auto& light = sun.add_component<DirectionalLight>();
    light.set_intensity(0.78f);
    light.set_ambient(Color(0.5f, 0.56f, 0.66f), Color(0.3f, 0.34f, 0.26f));

    Object& cam = e.create_object("Main Camera");
    cam.set_position({0, 1.9f, 7.6f});
    // look_rotation takes a direction, so the camera's position is subtracted from the point it
    // should look at; the position must therefore be set first.
    cam.set_rotation(look_rotation(Vec3(0, 0.55f, 0) - cam.position()));
    auto& camera = cam.add_component<Camera>();
    camera.set_field_of_view(46);
    camera.set_background(Color::rgb(0xdcefff));
    camera.set_sky_top(Color::rgb(0x6aaef0));
    // The fog has the background's colour, so the far stands fade into the backdrop instead of
    // ending at a hard edge.
    camera.set_fog(Color::rgb(0xdcefff), 12, 45, 0.3f);

    // Two players: one breathing in his card pose, one celebrating.
    auto player = [&](const char* path, int play_pos, uint64_t seed, Vec3 at, float turn, const char* state) -> Object& {
        // The model is built once per path and then kept as a template. For a path already
        // registered, play_pos and seed have no effect; a different look needs a path of its own.
        Ref<Object> tpl = resources.get_template(path);
        if (!tpl) {
            tpl = build_player_model(e, kit, path, play_pos, seed);
            resources.add_template(path, tpl);
        }
        Object& model = e.instantiate(*tpl, at, quat_from_euler({0, turn, 0}));
        // The animator sits on the model's first child, not on its root, which carries just the
        // position and the turn given here.
        model.child(0)->get_component<Animator>()->play(state);
        return model;
    };
    Object& idle = player("Models/DemoIdle", 0, 11, {0.85f, 0, 0}, -14, "CardIdle");
    Object& star = player("Models/DemoStar", 1, 5, {-0.85f, 0, 0.2f}, 12, "VictoryNew");
    // Parented to the head bone, found by its path under the animated child, so the drops follow
    // the head as the pose moves.
    Object& sweat = e.create_object("Sweat", find_descendant(*idle.child(0), "Hips/Spine/Chest/Neck/Head"));
    sweat.set_local_position({0, 0.16f, 0.04f});
    sweat.add_component<ParticleSystem>(ParticleSystem::sweat_drops()).settings().play_on_start = true;

    // A ball flying over them with its trail, and a water and a gold ball at their feet.
    Object& flyer = build_ball(e, kit.ball_mesh, nullptr, 0);
    flyer.set_name("Flying Ball");
    // No position is set on this ball, because ArcFlight moves it to `from` when it starts.
    auto& arc = flyer.add_component<ArcFlight>();
    arc.from = {1.7f, 0.11f, -1.6f};
    arc.to = {-1.7f, 0.11f, -1.6f};
    arc.height = 2.1f;
    arc.seconds = 1.5f;
    flyer.add_component<Spin>();
    Object& water = build_ball(e, kit.ball_mesh, nullptr, 1);
    water.set_name("Water Ball");
    water.set_position({1.05f, 0.11f, 1.3f});
    water.add_component<Hop>();
    Object& gold = build_ball(e, kit.ball_mesh, nullptr, 2);
    gold.set_name("Gold Ball");
    gold.set_position({-1.0f, 0.11f, 1.4f});
    gold.add_component<Spin>().degrees_per_second = 90;

    // The card: a second camera shows the celebrating player alone, inside the UI.
    constexpr int kCardLayer = 1;
    // Set on the instance, so the shared template keeps its layer. The ModelView below is given
    // the same constant; if the two differed, its picture would not show this player.
    set_render_layer(star, kCardLayer);
    Object& card_cam = e.create_object("Card Camera");
    // Both the place and the aim are taken relative to the player, so moving him keeps the framing
    // of the picture.
    card_cam.set_position(star.position() + Vec3(0, 1.2f, 2.9f));
    card_cam.set_rotation(look_rotation(star.position() + Vec3(0, 0.92f, 0) - card_cam.position()));
    card_cam.add_component<Camera>().set_field_of_view(40);
    // The size matches the rect of the picture that shows it, 380 by 456. Change both together, or
    // the player appears stretched.
    auto& view = card_cam.add_component<ModelView>(380, 456, kCardLayer);

    Object& canvas = create_canvas(e, "Canvas");
    Object& card = create_ui_object(canvas, "Card");
    card.rect()->place({1, 0}, {-56, 64}, {420, 560});
    auto& panel = card.add_component<Image>();
    panel.set_color(Color::rgb(0xffffff));
    panel.corner_radius = 36;
    panel.shadow.enabled = true;
    Object& band = create_ui_object(card, "Band");
    band.rect()->place({0.5f, 1}, {0, -20}, {380, 76});
    auto& band_image = band.add_component<Image>();
    // The 1 is the play_pos passed for the celebrating player above, and should change along with
    // it.
    band_image.set_color(jersey_color(1));
    band_image.corner_radius = 24;
    Object& title = create_ui_object(band, "Title");
    title.rect()->stretch();
    auto& title_text = title.add_component<Text>();
    title_text.set_text("NEW SIGNING");
    title_text.set_font_size(40);
    title_text.set_bold(true);
    title_text.set_alignment(TextAnchor::MiddleCenter);
    title_text.set_color(Color::white());
    Object& picture = create_ui_object(card, "Model");
    picture.rect()->place({0.5f, 0}, {0, 20}, {380, 456});
    auto& raw = picture.add_component<RawImage>();
    raw.corner_radius = 24;
    // Connects the second camera's view to the image, which has no picture of its own set here.
    view.show_in(raw);
}
