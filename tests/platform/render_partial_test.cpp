// Drawing again only the part of a frame that changed gives the very picture a whole
// redraw gives, and shapes hidden under what opaque ones cover are left out without a trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/gpu/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "support/ci.h"

namespace tl {
namespace {

constexpr int kW = 240, kH = 320;

std::vector<unsigned char> read_frame() {
    std::vector<unsigned char> px(static_cast<size_t>(kW) * kH * 4);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// The screen area the triangles of `indices` cover (over `vertices`, then `extra`).
double area(const std::vector<uint32_t>& indices, const std::vector<UiVertex>& vertices,
            const std::vector<UiVertex>& extra = {}) {
    const auto at = [&](uint32_t i) { return i < vertices.size() ? vertices[i].position : extra[i - vertices.size()].position; };
    double sum = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vec2 a = at(indices[t]), b = at(indices[t + 1]), c = at(indices[t + 2]);
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return sum;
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
            // A see-through slot that the card covers but for a strip along its top.
            Object& slot = create_ui_object(panel, "Slot");
            slot.rect()->place({0, 0}, {36, 50}, {68, 96});
            auto& slot_img = slot.add_component<Image>();
            slot_img.corner_radius = 12;
            slot_img.set_color(Color::rgb(0xFFFFFF).with_alpha(0.5f));
            Object& card = create_ui_object(panel, "Card");
            card.rect()->place({0, 0}, {30, 30}, {80, 100});
            auto& img = card.add_component<Image>();
            img.corner_radius = 14;
            img.shadow.enabled = true;
            Object& label = create_ui_object(canvas, "Label");
            label.rect()->place({0, 1}, {10, -10}, {220, 40});
            auto& title = label.add_component<Text>();
            title.set_font_size(24);
            title.set_text("Squad 11");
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
    WhitePoint white() {
        GlyphAtlas& atlas = rt.get<Ui>().fonts().atlas();
        return {atlas.texture().get(), {atlas.white_uv().x, atlas.white_uv().y}};
    }
    Runtime rt;
};

TEST_F(PartialRedraw, TheChangedPartDrawnAloneMatchesAWholeFrame) {
    Renderer& renderer = rt.get<Renderer>();
    if (!renderer.render()) TL_SKIP_UNLESS_CI("this machine cannot draw offscreen");
    renderer.plan(kW, kH);

    // The card moves a little and changes colour, as a held card does; then the slot under
    // it blinks, and last a label gets another text.
    const auto changes = {
        +[](Engine& e) {
            Object& card = *e.find_path("Canvas/Panel/Card");
            card.rect()->set_anchored_position(card.rect()->anchored_position() + Vec2(7, 5));
            card.get_component<Image>()->set_color(Color::rgb(0xFFD54F));
        },
        +[](Engine& e) {
            Image& slot = *e.find_path("Canvas/Panel/Slot")->get_component<Image>();
            slot.set_color(slot.color().with_alpha(0.8f));
        },
        +[](Engine& e) { e.find_path("Canvas/Label")->get_component<Text>()->set_text("Squad of 11"); },
    };
    int n = 0;
    for (auto change : changes) {
        SCOPED_TRACE(n++);
        change(rt.engine());
        rt.step_frame();
        const Renderer::Plan plan = renderer.plan(kW, kH);
        ASSERT_TRUE(plan.draw);
        ASSERT_FALSE(plan.whole);
        EXPECT_LT(plan.area.w * plan.area.h, 0.25f * kW * kH)
            << "only a neighbourhood changed: " << plan.area.x << "," << plan.area.y << " " << plan.area.w << "x" << plan.area.h;
        // Over the picture as it was, the part alone gives the whole new picture.
        ASSERT_TRUE(renderer.render(1, &plan.area));
        const std::vector<unsigned char> partial = read_frame();
        ASSERT_TRUE(renderer.render(1));
        EXPECT_TRUE(partial == read_frame());
    }
}

// A blinking slot under a held card: only what shows of it is drawn again, and a blink
// wholly under the card draws nothing.
TEST_F(PartialRedraw, AChangeUnderAnOpaqueCardRedrawsOnlyWhatShowsOfIt) {
    Renderer& renderer = rt.get<Renderer>();
    Image& slot = *rt.engine().find_path("Canvas/Panel/Slot")->get_component<Image>();
    renderer.plan(kW, kH);

    slot.set_color(slot.color().with_alpha(0.6f));
    rt.step_frame();
    Renderer::Plan plan = renderer.plan(kW, kH);
    ASSERT_TRUE(plan.draw);
    // The slot is 68 x 96 from (36, 90); the card hides all of it but its top.
    EXPECT_GT(plan.area.w * plan.area.h, 0.0f);
    EXPECT_LT(plan.area.h, 40.0f);
    EXPECT_GT(plan.area.y + plan.area.h, 90.0f + 96.0f - 1.0f);

    // Wholly under the card, a change shows nowhere.
    rt.engine().find_path("Canvas/Panel/Slot")->rect()->place({0, 0}, {50, 60}, {40, 50});
    rt.step_frame();
    renderer.plan(kW, kH);
    slot.set_color(slot.color().with_alpha(0.3f));
    rt.step_frame();
    EXPECT_FALSE(renderer.plan(kW, kH).draw);

    // Under a see-through card it all shows again.
    rt.engine().find_path("Canvas/Panel/Card")->get_component<Image>()->set_color(Color::rgb(0xFFFFFF).with_alpha(0.9f));
    rt.step_frame();
    renderer.plan(kW, kH);
    slot.set_color(slot.color().with_alpha(0.5f));
    rt.step_frame();
    plan = renderer.plan(kW, kH);
    ASSERT_TRUE(plan.draw);
    EXPECT_NEAR(plan.area.w, 40.0f, 0.5f);
    EXPECT_NEAR(plan.area.h, 50.0f, 0.5f);
}

TEST_F(PartialRedraw, HiddenShapesAreLeftOutAndTheBackdropKeepsOnlyItsUncoveredBands) {
    const UiMesh m = mesh();
    UiDrawList list;
    visible_parts(m, {kW, kH}, white(), list);
    // The backdrop's middle, which the opaque panel hides, is left out (its two visible
    // bands come as new corners), and so is what the card's opaque middle hides of its
    // shadow.
    EXPECT_FALSE(list.extra.empty());
    EXPECT_LT(area(list.indices, m.vertices, list.extra), area(m.indices, m.vertices) - kW * 240.0);
}

// Rounded shapes of plain colour are drawn as a cheap middle and rounded edges, and what
// an opaque middle hides of the shapes under it is left out: the picture stays the one the
// whole shapes give (within one level, the edges' rounding), at full size and in a small
// window.
TEST(RoundedPieces, DrawTheSamePictureAsWholeShapes) {
    RuntimeOptions o;
    o.width = kW;
    o.height = kH;
    Runtime rt(o);
    rt.engine().register_scene(0, "S", [](Engine& e, Scene&) {
        Object& canvas = create_canvas(e, "Canvas", {kW, kH});
        Object& back = create_ui_object(canvas, "Backdrop");
        back.rect()->stretch();
        back.add_component<Image>().set_color(Color::rgb(0x1E4D2B));
        struct Shape {
            Vec2 at, size;
            float corner;
            Color color;
            bool shadow;
        };
        const Shape shapes[] = {
            {{20, 20}, {90, 120}, 14, Color(1, 1, 1, 0.35f), true},  // a see-through frame with a shadow,
            {{26, 26}, {78, 108}, 12, Color::rgb(0xFFC83D), false},  // an opaque card on it,
            {{34, 34}, {62, 92}, 10, Color::rgb(0xE8F1F4), true},    // and a face on the card
            {{130, 20}, {90, 40}, 20, Color::rgb(0x2F7BE5), true},   // a pill
            {{130, 80}, {90, 60}, 3, Color(0, 0, 0, 0.5f), false},    // corners smaller than the margin
            {{20, 170}, {200, 120}, 30, Color::rgb(0xF0473E), true}, // a big panel
        };
        for (const Shape& s : shapes) {
            Object& o = create_ui_object(canvas, "Shape");
            o.rect()->place({0, 0}, s.at, s.size);
            auto& img = o.add_component<Image>();
            img.set_color(s.color);
            img.corner_radius = s.corner;
            img.shadow.enabled = s.shadow;
        }
    });
    rt.engine().load_scene_now(0);
    rt.step_frame();
    Renderer& renderer = rt.get<Renderer>();
    if (!renderer.render()) TL_SKIP_UNLESS_CI("this machine cannot draw offscreen");
    for (const float scale : {1.0f, 0.3f}) {
        SCOPED_TRACE(scale);
        const int w = static_cast<int>(std::lround(kW * scale)), h = static_cast<int>(std::lround(kH * scale));
        const auto picture = [&] {
            EXPECT_TRUE(renderer.render(scale));
            std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            return px;
        };
        const std::vector<unsigned char> pieces = picture();
        rt.get<Ui>().whole_rounded_shapes = true;
        const std::vector<unsigned char> whole = picture();
        rt.get<Ui>().whole_rounded_shapes = false;
        int worst = 0;
        for (size_t i = 0; i < pieces.size(); ++i) worst = std::max(worst, std::abs(pieces[i] - whole[i]));
        EXPECT_LE(worst, 1);
    }
    // The pieces are really used: the card's opaque middle hides part of the frame's.
    UiDrawList list;
    const UiMesh& m = rt.get<Ui>().build_mesh();
    GlyphAtlas& atlas = rt.get<Ui>().fonts().atlas();
    visible_parts(m, {kW, kH}, {atlas.texture().get(), {atlas.white_uv().x, atlas.white_uv().y}}, list);
    EXPECT_LT(area(list.indices, m.vertices, list.extra) + 1000, area(m.indices, m.vertices));
}

}  // namespace
}  // namespace tl
