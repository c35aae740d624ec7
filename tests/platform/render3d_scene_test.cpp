// 3D pictures drawn headless: meshes lit under a camera, own material tints, a camera
// drawing into a texture that the UI shows, the UI over the 3D view, and the showcase
// scene.
#include <gtest/gtest.h>

#include <memory>

#include "demo/demo_scenes.h"
#include "platform/app/runtime.h"
#include "platform/gpu/texture.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/model_view.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "scenes/game_scenes.h"
#include "support/picture.h"

using namespace tl;

namespace {

// The frame as drawn now; a failure when nothing could be drawn.
test::Picture shoot(Runtime& rt) {
    test::Picture pic = test::capture(rt);
    EXPECT_FALSE(pic.empty()) << "nothing drawn";
    return pic;
}

// The ratio rejects pale and grey colours: (0.6, 0.2, 0.2) passes because 0.6 exceeds 0.36, while
// white fails because 1 is not above 1.8.
bool reddish(const Color& c) { return c.r > 0.45f && c.r > c.g * 1.8f && c.r > c.b * 1.8f; }
bool greenish(const Color& c) { return c.g > 0.35f && c.g > c.r * 1.6f && c.g > c.b * 1.6f; }

Object& cube(Engine& e, const char* name, Vec3 at, Color color) {
    Object& o = e.create_object(name);
    o.set_position(at);
    o.add_component<MeshRenderer>(share(shapes::box({1, 1, 1})), Material{}).edit_material().color = color;
    return o;
}

Camera& camera_at(Engine& e, const char* name, Vec3 at, Vec3 looking_at) {
    Object& o = e.create_object(name);
    o.set_position(at);
    // The direction is the target minus the position, so the two points must differ.
    o.set_rotation(look_rotation(looking_at - at));
    auto& c = o.add_component<Camera>();
    // The dark blue is neither reddish nor greenish, so a pixel that misses a cube cannot pass for
    // one.
    c.set_background(Color::rgb(0x202060));
    return c;
}

class Render3dTest : public ::testing::Test {
protected:
    Runtime make(int w, int h) {
        RuntimeOptions o;
        o.width = w;
        o.height = h;
        return Runtime(o);
    }
};

}  // namespace

TEST_F(Render3dTest, ACameraSeesLitMeshesWithTheirOwnTints) {
    RuntimeOptions o;
    o.width = 96;
    o.height = 64;
    Runtime rt(o);
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) {
        camera_at(e, "Camera", {0, 0, 4}, {0, 0, 0});
        cube(e, "Left", {1.2f, 0, 0}, Color(0.9f, 0.1f, 0.1f));
        cube(e, "Right", {-1.2f, 0, 0}, Color(0.9f, 0.1f, 0.1f));
        Object& sun = e.create_object("Sun");
        sun.set_rotation(look_rotation({0, -0.3f, -1}));
        sun.add_component<DirectionalLight>();
    });
    rt.engine().load_scene_now(0);
    rt.step_frame();
    // Where the cubes' centres land on the picture (top-left pixels).
    const Camera& cam = *rt.engine().find_path("Camera")->get_component<Camera>();
    auto pixel = [&](const char* name) {
        const Vec3 v = cam.world_to_viewport(rt.engine().find_path(name)->position(), 96.0f / 64.0f);
        return Vec2(v.x * 96, (1 - v.y) * 64);
    };
    const Vec2 left = pixel("Left"), right = pixel("Right");
    EXPECT_LT(left.x, right.x) << "the camera looks down -z: the world's +x is on the picture's left";
    EXPECT_NEAR(left.y, 32, 0.5f);

    test::Picture before = shoot(rt);
    ASSERT_EQ(before.width(), 96);
    EXPECT_TRUE(reddish(before.at(static_cast<int>(left.x), 32)));
    EXPECT_TRUE(reddish(before.at(static_cast<int>(right.x), 32)));
    EXPECT_NEAR(before.at(1, 1).b, 0x60 / 255.0f, 0.02f) << "the background";
    EXPECT_NEAR(before.at(48, 32).b, 0x60 / 255.0f, 0.02f) << "between the cubes";

    rt.engine().find_path("Right")->get_component<MeshRenderer>()->edit_material().color = Color(0.1f, 0.8f, 0.1f);
    test::Picture after = shoot(rt);
    EXPECT_TRUE(greenish(after.at(static_cast<int>(right.x), 32))) << "the tinted cube";
    EXPECT_TRUE(reddish(after.at(static_cast<int>(left.x), 32))) << "the other keeps its colour";
}

TEST_F(Render3dTest, AViewInATextureShowsInTheUiWhichDrawsOverTheWorld) {
    RuntimeOptions o;
    o.width = 120;
    o.height = 80;
    Runtime rt(o);
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) {
        camera_at(e, "Main", {0, 0, 4}, {0, 0, 0});
        cube(e, "Red", {0, 0, 0}, Color(0.9f, 0.1f, 0.1f));
        // Far off to the side, seen only by the card's camera, on a layer of its own.
        Object& green = cube(e, "Green", {50, 0, 0}, Color(0.1f, 0.8f, 0.1f));
        set_render_layer(green, 3);
        Object& card_cam = e.create_object("CardCam");
        card_cam.set_position({50, 0, 3});
        card_cam.set_rotation(look_rotation({0, 0, -1}));
        auto& view = card_cam.add_component<ModelView>(32, 32, 3);

        Object& canvas = create_canvas(e, "Canvas", {120, 80});
        Object& shot = create_ui_object(canvas, "Shot");
        shot.rect()->place({0, 1}, {0, 0}, {40, 40});  // the top-left corner
        view.show_in(shot.add_component<RawImage>());
        Object& cover = create_ui_object(canvas, "Cover");
        cover.rect()->place({1, 0}, {0, 0}, {30, 30});  // the bottom-right corner
        cover.add_component<Image>().set_color(Color(1, 1, 0));
    });
    rt.engine().load_scene_now(0);
    rt.step_frame();
    test::Picture pic = shoot(rt);
    EXPECT_TRUE(reddish(pic.at(60, 40))) << "the main view";
    EXPECT_TRUE(greenish(pic.at(20, 20))) << "the card camera's picture in the raw image";
    const Color cover = pic.at(110, 70);
    EXPECT_GT(cover.r, 0.95f);
    EXPECT_GT(cover.g, 0.95f);
    EXPECT_LT(cover.b, 0.05f);
    // The card's camera draws only its layer: the red cube is not in its picture.
    EXPECT_FALSE(reddish(pic.at(5, 5)));

    // Switched off (its card closed), the camera gives its picture's memory back; on again,
    // it draws the picture afresh.
    Object& card_cam = *rt.engine().find_path("CardCam");
    const auto& target = card_cam.get_component<ModelView>()->texture();
    EXPECT_TRUE(target->holds_target());
    card_cam.get_component<Camera>()->set_enabled(false);
    EXPECT_FALSE(target->holds_target());
    card_cam.get_component<Camera>()->set_enabled(true);
    rt.step_frame();
    EXPECT_TRUE(greenish(shoot(rt).at(20, 20))) << "drawn again";
}

TEST_F(Render3dTest, AModelViewDrawsTwiceItsShownSizeSoItsEdgesComeOutSmoothed) {
    RuntimeOptions o;
    o.width = 80;
    o.height = 80;
    Runtime rt(o);
    const ModelView* shown = nullptr;
    rt.engine().register_scene(0, "S", [&shown](Engine& e, Scene&) {
        // A green diamond (a cube turned on its corner) over a white card.
        Object& green = cube(e, "Green", {0, 0, 0}, Color(0.1f, 0.8f, 0.1f));
        green.set_local_euler({0, 0, 45});
        set_render_layer(green, 3);
        Object& cam = e.create_object("CardCam");
        cam.set_position({0, 0, 3});
        cam.set_rotation(look_rotation({0, 0, -1}));
        shown = &cam.add_component<ModelView>(80, 80, 3, Color(1, 1, 1));
        Object& canvas = create_canvas(e, "Canvas", {80, 80});
        Object& card = create_ui_object(canvas, "Card");
        card.rect()->place({0.5f, 0.5f}, {0, 0}, {80, 80});
        card.add_component<Image>().set_color(Color(1, 1, 1));
        Object& view = create_ui_object(card, "View");
        view.rect()->place({0.5f, 0.5f}, {0, 0}, {80, 80});
        shown->show_in(view.add_component<RawImage>());
    });
    rt.engine().load_scene_now(0);
    rt.step_frame();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->texture()->width(), 160);
    EXPECT_EQ(shown->texture()->height(), 160);
    // Along the diamond's slanted edges some pixels are part green, part white; a hard
    // edge would show none. None is darker than both: no dark rim round the model.
    test::Picture pic = shoot(rt);
    int blended = 0, dark = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
            const Color c = pic.at(x, y);
            blended += c.r > 0.3f && c.r < 0.9f && c.g > 0.5f;
            dark += c.g < 0.3f;
        }
    EXPECT_GE(blended, 20);
    EXPECT_EQ(dark, 0);
}

TEST_F(Render3dTest, TheShowcaseSceneDrawsHeadless) {
    Runtime rt({});
    register_demos(rt);
    rt.engine().load_scene_now(kDemo3dScene);
    rt.step_seconds(1.3f);
    test::Picture pic = shoot(rt);
    ASSERT_EQ(pic.width(), 1080);
    ASSERT_EQ(pic.height(), 1920);
    const Color sky = pic.at(540, 20);
    EXPECT_GT(sky.b, sky.r) << "sky at the top";
    EXPECT_TRUE(greenish(pic.at(100, 1800))) << "grass at the bottom";
    EXPECT_GT(pic.at(1000, 1400).r, 0.95f) << "the white card";
}
