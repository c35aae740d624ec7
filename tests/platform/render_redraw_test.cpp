// When a picture is drawn, and how much of it: every kind of change on screen says so
// itself; nothing that changed means no frame at all. A UI change draws only where it
// shows (less what unchanged opaque shapes drawn after it hide); anything in a 3D view that
// a camera shows draws the frame whole.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/gpu/texture.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace tl::redraw_decision {
namespace {

// Builds one small UI screen over a 3D world, then puts a table of changes through it and checks
// what Renderer::plan decides after each: no frame, a part with its area, or the whole frame. The
// fixture loads the scene and steps it until it rests; the test then applies a change, steps one
// frame and asks for one plan. No pixels are drawn or compared here, only decisions. The cases
// share one runtime and each starts from what the earlier ones left, so their order matters.
constexpr int kW = 240, kH = 320;

// A small squad screen over a 3D world whose camera starts switched off.
void build(Engine& e, Scene&) {
    // The canvas has the size of the frame, so one UI unit is one pixel and the rectangles below
    // can be compared directly with a plan's area.
    Object& canvas = create_canvas(e, "Canvas", {kW, kH});
    Object& back = create_ui_object(canvas, "Backdrop");
    back.rect()->stretch();
    back.add_component<Image>().set_color(Color::rgb(0x222A0B));
    // A see-through slot, and an opaque card over all of it but a strip along its top.
    Object& slot = create_ui_object(canvas, "Slot");
    // Covers x 36 to 104 and y 50 to 146, with y growing upwards. The card made next ends at y =
    // 130, so a strip 68 wide and 16 high stays visible; the expected areas in the test are built
    // on these numbers.
    slot.rect()->place({0, 0}, {36, 50}, {68, 96});
    auto& slot_img = slot.add_component<Image>();
    slot_img.corner_radius = 12;
    slot_img.set_color(Color::rgb(0xFFFFFF).with_alpha(0.5f));
    // Made after the slot, so it is drawn over it. It needs an opaque colour, and here also has
    // square corners, to hide everything beneath its rectangle; a see-through card would let
    // changes to the slot show.
    Object& card = create_ui_object(canvas, "Card");
    card.rect()->place({0, 0}, {30, 30}, {80, 100});
    card.add_component<Image>().set_color(Color::rgb(0x3A9A48));
    Object& rating = create_ui_object(card, "Rating");
    // The inset of 4 from the card's top-left corner leaves room for the margin of 4 that the test
    // allows round a text, so when the card moves, the label's glyphs stay within the card's own
    // box.
    rating.rect()->place({0, 1}, {4, -4}, {60, 30});
    auto& points = rating.add_component<Text>();
    points.set_font_size(20);
    points.set_text("57");
    // A label, a row laid out by a group, a clipped list and a button.
    Object& label = create_ui_object(canvas, "Label");
    label.rect()->place({0, 1}, {10, -10}, {220, 30});
    auto& title = label.add_component<Text>();
    title.set_font_size(20);
    title.set_text("Squad 11");
    Object& row = create_ui_object(canvas, "Row");
    row.rect()->place({0, 0}, {130, 200}, {100, 30});
    // The group places the items, which is why they get only a size below. Three items of 20 with
    // two gaps of 4 take 68 of the row's 100, so widening one by 6 still fits inside the row.
    auto& group = row.add_component<HorizontalLayoutGroup>();
    group.spacing = 4;
    for (int i = 0; i < 3; ++i) {
        Object& item = create_ui_object(row, "Item");
        item.rect()->set_size_delta({20, 30});
        item.add_component<Image>().set_color(Color::rgb(0xF0473E));
    }
    Object& view = create_ui_object(canvas, "View");
    view.rect()->place({0, 0}, {130, 40}, {100, 100});
    // Clips what lies under it to this 100 x 100 rectangle, which is the outer limit the test sets
    // for a redraw after scrolling.
    view.add_component<RectMask>();
    Object& content = create_ui_object(view, "Content");
    content.rect()->place({0, 0}, {0, 0}, {100, 100});
    Object& entry = create_ui_object(content, "Entry");
    // Lies at y 10 to 40 of the content, and at 16 to 46 once the test scrolls by 6. Both are well
    // inside the clip, so the entry's whole box has to be redrawn.
    entry.rect()->place({0, 0}, {10, 10}, {80, 30});
    entry.add_component<Image>().set_color(Color::rgb(0x2F7BE5));
    Object& button = create_ui_object(canvas, "Button");
    button.rect()->place({0, 0}, {130, 250}, {100, 40});
    button.add_component<Image>().set_color(Color::rgb(0xFFC83D));
    button.add_component<Button>();

    Object& camera = e.create_object("Camera");
    camera.set_position({0, 1, -5});
    // While no camera is on, UI changes can be answered with a part. The test switches this one on
    // only after its partial cases are through.
    camera.add_component<Camera>().set_enabled(false);
    Object& sun = e.create_object("Sun");
    sun.add_component<DirectionalLight>();
    Object& box = e.create_object("Box");
    box.add_component<MeshRenderer>(std::make_shared<Mesh>(shapes::box({1, 1, 1})), Material{});
    Object& sparks = e.create_object("Sparks");
    sparks.add_component<ParticleSystem>(ParticleSystem::gold_sparkles());
}

// The members are public because the test's lambdas reach them through a RedrawDecision reference,
// which protected access would not allow from the derived class that TEST_F makes.
class RedrawDecision : public ::testing::Test {
public:
    // Settles before the test body runs, so the first case starts from a picture at rest and the
    // draws that come with loading are not counted against it.
    RedrawDecision() : rt(options()) {
        rt.engine().register_scene(0, "S", build);
        rt.engine().load_scene_now(0);
        settle();
    }
    // Static because it is called to construct rt, before any member exists.
    static RuntimeOptions options() {
        RuntimeOptions o;
        o.width = kW;
        o.height = kH;
        return o;
    }
    // Frames until nothing more changes by itself (the first frames draw whole, once).
    void settle() {
        // Each round asks for a plan as well as stepping, since it is the plan that takes note of
        // the changes so far; stepping alone would leave them pending for the first case.
        for (int i = 0; i < 3; ++i) {
            rt.step_frame();
            plan();
        }
    }
    // Asking uses up the changes: a second call with nothing new in between answers that there is
    // nothing to draw, even though no render took place. Call it once per frame and keep the
    // result.
    Renderer::Plan plan() { return rt.get<Renderer>().plan(kW, kH); }
    // The path must name an existing object, as the result is a reference. A failed lookup reports
    // the path.
    Object& at(const char* path) {
        Object* o = rt.engine().find_path(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    // The rectangle as it is at the time of the call, so calling before or after a change gives
    // the old or the new place.
    Rect box(const char* path) { return at(path).rect()->world_rect(); }
    Runtime rt;
};

// Slack is how far inner may stick out on each side. With 0.5, an area starting at y = 127.5 still
// counts as inside a rectangle starting at 128.
bool within(const Rect& inner, const Rect& outer, float slack = 1) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

// The smallest rectangle round both. For the card at (30, 30) and then at (37, 35), each 80 x 100,
// it gives (30, 30) with size 87 x 105.
Rect join(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

TEST_F(RedrawDecision, EveryKindOfChangeDrawsWhereItShowsAndNothingDrawsNoFrame) {
    enum class Expect { Nothing, Part, Whole };
    // A Part case must fill in both must and may, since calling an empty std::function throws; the
    // other cases leave them empty. Both are called after the frame has been stepped, so they see
    // the finished layout.
    struct Case {
        const char* what;
        std::function<void(RedrawDecision&)> change;
        Expect expect;
        // A part: every pixel that changed lies in `must`, and the part stays inside `may`.
        std::function<Rect(RedrawDecision&)> must, may;
    };
    // Looks the box up when the case is checked, not when the table is built, so it follows
    // whatever earlier cases moved.
    const auto box_of = [](const char* path) { return [path](RedrawDecision& t) { return t.box(path); }; };
    // A text's glyphs keep a margin for their smoothed edges, a little beyond its rectangle.
    const auto text_of = [](const char* path) {
        // Grows the rectangle by 4 on every side: a label of 220 x 30 may redraw up to 228 x 38.
        return [path](RedrawDecision& t) {
            const Rect r = t.box(path);
            return Rect{r.x - 4, r.y - 4, r.w + 8, r.h + 8};
        };
    };
    const Rect screen{0, 0, kW, kH};
    // Declared outside the table because one case's change fills it and the same case's must and
    // may read it afterwards, all through references.
    Rect card_before{};
    // Later rows rely on earlier ones: the repeated colour equals the one just set, the slot is
    // already hidden when it turns black, and the copied card is made, reordered and destroyed in
    // three separate rows. Insert or move a row only after checking what its neighbours expect.
    const Case cases[] = {
        {"nothing changed", [](RedrawDecision&) {}, Expect::Nothing, {}, {}},
        {"a graphic's colour: only the strip the card leaves of the slot",
         [](RedrawDecision& t) { t.at("Canvas/Slot").get_component<Image>()->set_color(Color::rgb(0xFFFFFF).with_alpha(0.7f)); },
         Expect::Part, [](RedrawDecision&) { return Rect{36, 130, 68, 16}; },
         [](RedrawDecision&) { return Rect{34, 128, 72, 20}; }},
        {"a colour set to what it was", [](RedrawDecision& t) { t.at("Canvas/Slot").get_component<Image>()->set_color(
                                                                   Color::rgb(0xFFFFFF).with_alpha(0.7f)); },
         Expect::Nothing, {}, {}},
        {"the slot moved under the card: only the strip it left",
         [](RedrawDecision& t) { t.at("Canvas/Slot").rect()->place({0, 0}, {50, 60}, {40, 50}); }, Expect::Part,
         [](RedrawDecision&) { return Rect{36, 131, 68, 14}; }, [](RedrawDecision&) { return Rect{34, 128, 72, 20}; }},
        {"a change wholly under the card shows nowhere",
         [](RedrawDecision& t) { t.at("Canvas/Slot").get_component<Image>()->set_color(Color::rgb(0x000000)); },
         Expect::Nothing, {}, {}},
        {"a text of the same length", [](RedrawDecision& t) { t.at("Canvas/Label").get_component<Text>()->set_text("Squad 15"); },
         Expect::Part, [](RedrawDecision&) { return Rect{}; }, text_of("Canvas/Label")},
        {"a rectangle moved: where it was and where it is",
         [&card_before](RedrawDecision& t) {
             // Has to be read before the move below, or the place the card left would be lost from
             // the expected area.
             card_before = t.box("Canvas/Card");
             RectTransform& r = *t.at("Canvas/Card").rect();
             // The slot, by now at x 50 to 90 and y 60 to 110, stays covered: the card ends up at
             // x 37 to 117 and y 35 to 135. The move therefore uncovers nothing of it.
             r.set_anchored_position(r.anchored_position() + Vec2(7, 5));
         },
         Expect::Part, [&card_before](RedrawDecision& t) { return join(card_before, t.box("Canvas/Card")); },
         [&card_before](RedrawDecision& t) { return join(card_before, t.box("Canvas/Card")); }},
        {"a layout input: the row lays its items out again",
         [](RedrawDecision& t) { t.at("Canvas/Row").child(0)->rect()->set_size_delta({26, 30}); }, Expect::Part,
         [](RedrawDecision& t) { return t.at("Canvas/Row").child(2)->rect()->world_rect(); }, box_of("Canvas/Row")},
        {"a clipped list scrolled: only inside its clip",
         [](RedrawDecision& t) { t.at("Canvas/View/Content").rect()->set_anchored_position({0, 6}); }, Expect::Part,
         box_of("Canvas/View/Content/Entry"), box_of("Canvas/View")},
        {"a picture: built again, drawn where it shows",
         [](RedrawDecision& t) {
             // Sixteen bytes are four for each of the 2 x 2 pixels.
             t.at("Canvas/Button").get_component<Image>()->set_sprite(Sprite::from_texture(
                 Texture2D::from_pixels(2, 2, std::vector<uint8_t>(16, 200)), "Grey"));
         },
         Expect::Part, box_of("Canvas/Button"), box_of("Canvas/Button")},
        {"a button greyed out: its tint", [](RedrawDecision& t) { t.at("Canvas/Button").get_component<Button>()->set_interactable(false); },
         Expect::Part, box_of("Canvas/Button"), box_of("Canvas/Button")},
        {"a text of another length: built again, drawn where it shows",
         [](RedrawDecision& t) { t.at("Canvas/Label").get_component<Text>()->set_text("Squad of 11"); }, Expect::Part,
         [](RedrawDecision&) { return Rect{}; }, text_of("Canvas/Label")},
        {"a graphic switched off", [](RedrawDecision& t) { t.at("Canvas/Slot").get_component<Image>()->set_enabled(false); },
         Expect::Whole, {}, {}},
        {"a graphic added to a shown object", [](RedrawDecision& t) {
             // Adding or removing a graphic is expected to redraw everything, unlike a new colour
             // or place. That holds even for the slot switched off just before, which was wholly
             // hidden by the card.
             t.at("Canvas/View").add_component<Image>().set_color(Color::rgb(0x101010));
         },
         Expect::Whole, {}, {}},
        {"a graphic destroyed", [](RedrawDecision& t) { t.rt.engine().destroy(*t.at("Canvas/Label").get_component<Text>()); },
         Expect::Whole, {}, {}},
        {"a card made from another", [](RedrawDecision& t) {
             // The new name gives the next cases a path of their own, Canvas/Copy, apart from the
             // original card.
             t.rt.engine().instantiate(t.at("Canvas/Card"), &t.at("Canvas")).set_name("Copy");
         },
         Expect::Whole, {}, {}},
        {"a card put under the others", [](RedrawDecision& t) { t.at("Canvas/Copy").set_sibling_index(1); }, Expect::Whole, {}, {}},
        {"an object destroyed", [](RedrawDecision& t) { t.rt.engine().destroy(t.at("Canvas/Copy")); }, Expect::Whole, {}, {}},
        {"an object switched off", [](RedrawDecision& t) { t.at("Canvas/Row").set_active(false); }, Expect::Whole, {}, {}},
        {"a 3D transform without a camera on", [](RedrawDecision& t) { t.at("Box").set_position({1, 0, 0}); }, Expect::Nothing, {}, {}},
        {"the camera switched on", [](RedrawDecision& t) { t.at("Camera").get_component<Camera>()->set_enabled(true); },
         Expect::Whole, {}, {}},
        {"nothing changed, with the camera on", [](RedrawDecision&) {}, Expect::Nothing, {}, {}},
        {"a 3D transform", [](RedrawDecision& t) { t.at("Box").set_position({0, 0.5f, 0}); }, Expect::Whole, {}, {}},
        {"a material's colour", [](RedrawDecision& t) {
             t.at("Box").get_component<MeshRenderer>()->edit_material().color = Color::rgb(0x00FF00);
         },
         Expect::Whole, {}, {}},
        {"a material's shading and see-through", [](RedrawDecision& t) {
             // Both fields change in the same frame, so this case shows that together they cause a
             // redraw, not which of them did.
             Material& m = t.at("Box").get_component<MeshRenderer>()->edit_material();
             m.shading = Shading::Unlit;
             m.transparent = true;
         },
         Expect::Whole, {}, {}},
        {"a render layer", [](RedrawDecision& t) { t.at("Box").get_component<MeshRenderer>()->set_layer(3); }, Expect::Whole, {}, {}},
        {"a light's intensity", [](RedrawDecision& t) { t.at("Sun").get_component<DirectionalLight>()->set_intensity(0.4f); },
         Expect::Whole, {}, {}},
        {"a light's colour", [](RedrawDecision& t) { t.at("Sun").get_component<DirectionalLight>()->set_color(Color::rgb(0xFF0000)); },
         Expect::Whole, {}, {}},
        {"the ambient light", [](RedrawDecision& t) {
             t.at("Sun").get_component<DirectionalLight>()->set_ambient(Color::rgb(0x101010), Color::rgb(0x202020));
         },
         Expect::Whole, {}, {}},
        {"the camera's field of view", [](RedrawDecision& t) { t.at("Camera").get_component<Camera>()->set_field_of_view(40); },
         Expect::Whole, {}, {}},
        {"particles playing", [](RedrawDecision& t) { t.at("Sparks").get_component<ParticleSystem>()->play(); }, Expect::Whole, {}, {}},
        {"particles stopped and cleared", [](RedrawDecision& t) { t.at("Sparks").get_component<ParticleSystem>()->stop(true); },
         Expect::Whole, {}, {}},
        {"a UI change over a 3D view draws whole", [](RedrawDecision& t) {
             // The button's earlier changes redrew only its box; the one thing that makes the
             // answer differ here is that the camera is on.
             t.at("Canvas/Button").get_component<Image>()->set_color(Color::rgb(0x00FF00));
         },
         Expect::Whole, {}, {}},
        {"the camera switched off", [](RedrawDecision& t) { t.at("Camera").get_component<Camera>()->set_enabled(false); },
         Expect::Whole, {}, {}},
    };
    // The checks are EXPECTs, so the table runs on after a failure. As state carries over, look at
    // the first failing case before the later ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        // The frame must be stepped between change and plan, so that layout has run and the plan
        // sees its result.
        rt.step_frame();
        const Renderer::Plan p = plan();
        switch (c.expect) {
            case Expect::Nothing: EXPECT_FALSE(p.draw); break;
            case Expect::Whole:
                EXPECT_TRUE(p.draw);
                EXPECT_TRUE(p.whole);
                // No slack here: the area may exceed the screen but has to cover all 240 x 320 of
                // it.
                EXPECT_TRUE(within(screen, p.area, 0));
                break;
            case Expect::Part: {
                EXPECT_TRUE(p.draw);
                EXPECT_FALSE(p.whole);
                const Rect must = c.must(*this), may = c.may(*this);
                EXPECT_GT(p.area.w * p.area.h, 0.0f);
                // Text cases return an empty rectangle, as which pixels differ depends on the
                // glyphs. For them only a non-empty area and the outer limit are checked.
                if (must.h > 0) {
                    EXPECT_TRUE(within(must, p.area, 0.5f))
                        << "must " << must.x << "," << must.y << " " << must.w << "x" << must.h << " in " << p.area.x
                        << "," << p.area.y << " " << p.area.w << "x" << p.area.h;
                }
                EXPECT_TRUE(within(p.area, may, 0.5f))
                    << p.area.x << "," << p.area.y << " " << p.area.w << "x" << p.area.h << " beyond " << may.x << ","
                    << may.y << " " << may.w << "x" << may.h;
                break;
            }
        }
        // Once drawn, the picture stands still: the next frame draws nothing, unless
        // particles are out.
        if (c.expect != Expect::Nothing && std::string(c.what) != "particles playing") {
            rt.step_frame();
            EXPECT_FALSE(plan().draw) << "a frame after the change";
        }
    }
}

}  // namespace
}  // namespace tl::redraw_decision
