// Drawing a small canvas offscreen and reading its picture back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/gpu/texture.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/picture.h"

using namespace tl;

namespace {

// The default tolerance of 0.03 allows about 7 of 255 levels in each channel. Alpha is not
// compared.
void expect_color(const Color& got, const Color& want, const char* what, float tolerance = 0.03f) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

}  // namespace

TEST(RenderScreenshot, CanvasDrawsFilledImageLabelBlockedButtonAndOverlay) {
    RuntimeOptions opts;
    opts.width = 200;
    opts.height = 300;
    Runtime rt(opts);
    rt.get<Renderer>().clear_color = Color::black();
    Ref<Object> label_ref;
    rt.engine().register_scene(0, "S", [&](Engine& e, Scene&) {
        Object& canvas = create_canvas(e, "Canvas", {200, 300});
        // A bar filled to 0.5 from the left: red on the left half of its rectangle.
        Object& bar = create_ui_object(canvas, "Bar");
        bar.rect()->place({0, 1}, {10, -10}, {100, 40});
        auto& fill = bar.add_component<Image>();
        fill.set_color(Color(1, 0, 0));
        fill.type = ImageType::Filled;
        fill.set_fill_amount(0.5f);
        // A label in white on a blue panel.
        Object& panel = create_ui_object(canvas, "Panel");
        panel.rect()->place({0, 0}, {0, 0}, {200, 120});
        panel.add_component<Image>().set_color(Color(0, 0, 1));
        Object& label = create_ui_object(panel, "Label");
        label.rect()->stretch();
        auto& text = label.add_component<Text>();
        text.set_text("MMMM");
        text.set_font_size(60);
        text.set_alignment(TextAnchor::MiddleCenter);
        text.set_color(Color::white());
        label_ref = label;
        // A button that is not interactable, with a green picture: drawn greyed.
        Object& button = create_ui_object(canvas, "Button");
        button.rect()->place({1, 1}, {-10, -10}, {60, 60});
        button.add_component<Image>().set_color(Color(0, 1, 0));
        button.add_component<Button>().set_interactable(false);
    });
    rt.engine().load_scene_now(0);
    rt.step_frame();
    // An overlay label over everything, in a band the canvas leaves black.
    TextStyle overlay;
    overlay.font_size = 40;
    overlay.color = Color(1, 1, 0);
    overlay.wrap = false;
    rt.get<Ui>().overlay_label({0, 90, 200, 60}, "16.7 ms", overlay);

    // The screenshot command's file, read back.
    const auto path = std::filesystem::path(testing::TempDir()) / "ui_canvas.png";
    ASSERT_TRUE(rt.screenshot(path));
    const test::Picture pic = test::read_png(path);
    ASSERT_EQ(pic.width(), 200);
    ASSERT_EQ(pic.height(), 300);

    expect_color(pic.at(30, 30), Color(1, 0, 0), "filled half of the bar");
    expect_color(pic.at(90, 30), Color(0, 0, 0), "empty half of the bar");
    expect_color(pic.at(5, 295), Color(0, 0, 1), "panel corner");
    // The label covers some of the panel's middle in white.
    int white = 0;
    for (int y = 200; y < 280; ++y)
        for (int x = 20; x < 180; ++x)
            if (pic.at(x, y).b > 0.9f && pic.at(x, y).r > 0.9f) ++white;
    EXPECT_GT(white, 400) << "label glyphs";
    int yellow = 0;
    for (int y = 80; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (pic.at(x, y).r > 0.8f && pic.at(x, y).g > 0.8f && pic.at(x, y).b < 0.2f) ++yellow;
    EXPECT_GT(yellow, 200) << "overlay label";
    // The disabled button: green times the grey tint, blended at its alpha over black.
    const Color c = pic.at(160, 40);
    EXPECT_LT(c.g, 0.6f);
    EXPECT_GT(c.g, 0.2f);
    EXPECT_LT(c.r, 0.05f);
}

TEST(RenderScreenshot, PassesDrawFirstAndARawImageShowsARenderTarget) {
    RuntimeOptions opts;
    opts.width = 120;
    opts.height = 120;
    Runtime rt(opts);
    auto target = Texture2D::render_target(32, 32);
    rt.engine().register_scene(0, "S", [&](Engine& e, Scene&) {
        Object& canvas = create_canvas(e, "Canvas", {120, 120});
        Object& view = create_ui_object(canvas, "ModelView");
        view.rect()->place({0, 0}, {0, 0}, {60, 120});
        view.add_component<RawImage>().texture = target;
    });
    rt.engine().load_scene_now(0);
    rt.step_frame();
    std::vector<std::string> order;
    Renderer& renderer = rt.get<Renderer>();
    // A pass that paints the render target magenta and the whole screen blue, in that order.
    renderer.add_pass(0, [&](const RenderTarget& screen) {
        order.push_back("pass");
        ASSERT_TRUE(target->bind_target());
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
        glViewport(0, 0, screen.width, screen.height);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    const test::Picture pic = test::capture(rt);
    ASSERT_FALSE(pic.empty());
    EXPECT_EQ(order, std::vector<std::string>{"pass"});
    expect_color(pic.at(30, 60), Color(1, 0, 1), "the raw image shows the target");
    expect_color(pic.at(90, 60), Color(0, 0, 1), "the pass drew under the UI");
}
