// Drawing again only the part of a frame that changed gives the very picture a whole
// redraw gives, and shapes hidden under opaque ones are left out without a trace.
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/runtime.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace tl {
namespace {

constexpr int kW = 240, kH = 320;

std::vector<unsigned char> read_frame() {
    std::vector<unsigned char> px(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

class PartialRedraw : public ::testing::Test {
protected:
    PartialRedraw() : rt(options()) {
        rt.engine().register_scene(0, "S", [this](Engine& e, Scene&) {
            Object& canvas = create_canvas(e, "Canvas", {kW, kH});
            Object& back = create_ui_object(canvas, "Backdrop");
            back.rect()->stretch();
            back.add_component<Image>().set_color(Color::rgb(0x222A0B));
            // An opaque panel over most of the backdrop, a rounded card and a label on it.
            Object& panel = create_ui_object(canvas, "Panel");
            panel.rect()->place({0, 0}, {0, 40}, {kW, 240});
            panel.add_component<Image>().set_color(Color::rgb(0x3A9A48));
            Object& card = create_ui_object(panel, "Card");
            card.rect()->place({0, 0}, {30, 30}, {80, 100});
            auto& img = card.add_component<Image>();
            img.corner_radius = 14;
            img.shadow.enabled = true;
            Object& label = create_ui_object(canvas, "Label");
            label.rect()->place({0, 1}, {10, -10}, {220, 40});
            label.add_component<Text>().set_text("Squad 11");
        });
        rt.engine().load_scene_now(0);
        rt.step_frame();
    }
    static RuntimeOptions options() {
        RuntimeOptions o;
        o.width = kW;
        o.height = kH;
        return o;
    }
    UiMesh mesh() { return rt.get<Ui>().build_mesh(); }
    Runtime rt;
};

TEST_F(PartialRedraw, TheChangedPartDrawnAloneMatchesAWholeFrame) {
    Renderer& renderer = rt.get<Renderer>();
    if (!renderer.render()) GTEST_SKIP() << "this machine cannot draw offscreen";
    const UiMesh before = mesh();

    // The card moves a little and changes colour, as a held card and a blinking slot do.
    Object& card = *rt.engine().find_path("Canvas/Panel/Card");
    card.rect()->set_anchored_position(card.rect()->anchored_position() + Vec2(7, 5));
    card.get_component<Image>()->set_color(Color::rgb(0xFFD54F));
    rt.step_frame();
    const UiMesh after = mesh();
    Rect area;
    ASSERT_TRUE(changed_area(before, after, area));
    EXPECT_LT(area.w * area.h, 0.25f * kW * kH) << "only the card's neighbourhood changed";

    ASSERT_TRUE(renderer.render(1, &area));
    const std::vector<unsigned char> partial = read_frame();
    ASSERT_TRUE(renderer.render(1));
    EXPECT_TRUE(partial == read_frame());

    // Other triangles (a longer text) leave no part to draw alone.
    rt.engine().find_path("Canvas/Label")->get_component<Text>()->set_text("Squad of 11");
    rt.step_frame();
    EXPECT_FALSE(changed_area(after, mesh(), area));
}

TEST_F(PartialRedraw, HiddenShapesAreLeftOutAndTheBackdropKeepsOnlyItsUncoveredBands) {
    const UiMesh m = mesh();
    UiDrawList list;
    visible_parts(m, {kW, kH}, list);
    // Everything is drawn but the backdrop's middle, which the opaque panel hides: its two
    // visible bands come as new corners.
    EXPECT_EQ(list.extra.size(), 8u);
    EXPECT_LT(list.indices.size(), m.indices.size() + 12);
    Rect area;
    EXPECT_FALSE(changed_area(m, m, area)) << "nothing changed";
}

}  // namespace
}  // namespace tl
