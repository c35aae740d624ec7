// What images and labels draw: fill amounts, rich-text markup, inline sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/gpu/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/mesh.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_tweens.h"
#include "ui_test_support.h"

using namespace tl;

namespace {

// Checks UI geometry, markup and tweens by reading numbers from polygons, layouts, meshes and
// components, not by comparing pictures. The two polygon helpers measure what fill_polygon
// returns. The other drawing tests call layout_text or populate directly and look at the quads or
// vertices, while UiScene supplies a canvas and a runtime where a component or fonts are needed.
// Only the tween test lets time pass, by stepping that runtime.
float polygon_area(const Vec2* p, int n) {
    float a = 0;
    // Shoelace sum: the modulo joins the last point back to the first. The sign depends on the
    // winding, so the absolute value lets clockwise and counter-clockwise fills share one expected
    // area.
    for (int i = 0; i < n; ++i) a += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return std::abs(a) * 0.5f;
}

// Whether a point lies in the fan of triangles from the first point.
bool fan_contains(const Vec2* p, int n, Vec2 q) {
    // The triangles are (0, i, i + 1), so n points give n - 2 of them and fewer than three points
    // contain nothing.
    for (int i = 1; i + 1 < n; ++i) {
        const Vec2 a = p[0], b = p[i], c = p[i + 1];
        const float d1 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        const float d2 = (c.x - b.x) * (q.y - b.y) - (c.y - b.y) * (q.x - b.x);
        const float d3 = (a.x - c.x) * (q.y - c.y) - (a.y - c.y) * (q.x - c.x);
        // The three cross products tell which side of each edge the point is on. Equal signs mean
        // inside, and both signs are accepted because the winding is not fixed. A zero is a point
        // on an edge, which counts as inside.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

}  // namespace

// The area alone would also pass for a fill on the wrong side, so each case adds a point that must
// be covered and one that must not. With y growing upward, 0.4 of a column from the top covers y
// from 60 to 100: (50, 90) shows and (50, 50) does not.
TEST(UiImage, FillAmountsCoverTheRightPartOfTheRectangle) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;           // of a 100 × 100 square
        Vec2 inside, outside;  // a point that shows and one that does not
    };
    const Case cases[] = {
        {"bar from the left", FillMethod::Horizontal, 0, true, 0.25f, 2500, {10, 50}, {30, 50}},
        {"bar from the right", FillMethod::Horizontal, 1, true, 0.25f, 2500, {90, 50}, {70, 50}},
        {"column from the top", FillMethod::Vertical, 1, true, 0.4f, 4000, {50, 90}, {50, 50}},
        {"clock from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, 2500, {25, 25}, {75, 25}},
        {"clock from the bottom, counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, 2500, {75, 25}, {25, 25}},
        {"clock from the top, three quarters", FillMethod::Radial360, 2, true, 0.75f, 7500, {25, 25}, {25, 75}},
        {"half circle on the bottom edge", FillMethod::Radial180, 0, true, 0.5f, 5000, {20, 80}, {80, 80}},
        {"quarter from the lower-left corner", FillMethod::Radial90, 0, true, 0.5f, 5000, {20, 60}, {60, 20}},
        {"full clock", FillMethod::Radial360, 1, true, 1.0f, 10000, {90, 90}, {150, 50}},
    };
    const Rect square{0, 0, 100, 100};
    for (const Case& c : cases) {
        Vec2 points[8];
        const int n = Image::fill_polygon(square, c.method, c.origin, c.clockwise, c.amount, points);
        ASSERT_GE(n, 3) << c.name;
        EXPECT_NEAR(polygon_area(points, n), c.area, 1.0f) << c.name;
        EXPECT_TRUE(fan_contains(points, n, c.inside)) << c.name;
        EXPECT_FALSE(fan_contains(points, n, c.outside)) << c.name;
    }
    Vec2 points[8];
    EXPECT_EQ(Image::fill_polygon(square, FillMethod::Radial360, 0, true, 0, points), 0) << "empty shows nothing";
}

// Values outside 0 to 1 are kept as the nearer end, so 1.7 reads back as 1 and -0.2 as 0. The dump
// is taken at 0.3, a value that clamping could not have produced.
TEST(UiImage, FillAmountIsClampedAndDumped) {
    test::UiScene scene([](Engine&, Object& canvas) {
        auto& img = create_ui_object(canvas, "Bar").add_component<Image>();
        img.type = ImageType::Filled;
    });
    auto& img = *scene.find("Canvas/Bar").get_component<Image>();
    img.set_fill_amount(1.7f);
    EXPECT_EQ(img.fill_amount(), 1.0f);
    img.set_fill_amount(-0.2f);
    EXPECT_EQ(img.fill_amount(), 0.0f);
    img.set_fill_amount(0.3f);
    img.set_pointer_target(false);
    nlohmann::json j;
    img.dump_fields(j);
    EXPECT_FLOAT_EQ(j["fill"].get<float>(), 0.3f);
    EXPECT_EQ(j["pointerTarget"], false);
}

// A run holds its text, the colour a tag gave it if there was one, whether it is bold, and a
// sprite index with -1 for no sprite. An inline sprite is a run of its own with empty text. A tag
// that is unknown, malformed or closes nothing stays in the text character for character.
TEST(UiRichText, TagsStyleRunsAndAnythingElseIsShownAsText) {
    const Color green = Color::rgb(0x00FF00), blue = Color::rgb(0x0097DE);
    struct Case {
        const char* markup;
        std::vector<RichRun> runs;
    };
    // Short hex colours double each digit, so the 8 in #FFF8 becomes 0x88, or 136, and the alpha
    // is 136 / 255, about 0.53.
    const Case cases[] = {
        {"plain", {{"plain", {}, false, -1}}},
        {"Do you want to buy <color=green><b>Ali</b></color> for <color=#0097DE><b>120</b></color><sprite=0> ?",
         {{"Do you want to buy ", {}, false, -1},
          {"Ali", green, true, -1},
          {" for ", {}, false, -1},
          {"120", blue, true, -1},
          {"", {}, false, 0},
          {" ?", {}, false, -1}}},
        {"<b>bold <color=\"red\">red</color></b>",
         {{"bold ", {}, true, -1}, {"red", Color::rgb(0xFF0000), true, -1}}},
        {"<wave>hi</wave>", {{"<wave>hi</wave>", {}, false, -1}}},
        {"a < b > c", {{"a < b > c", {}, false, -1}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", {}, false, -1}}},
        {"closing </b> with nothing open", {{"closing </b> with nothing open", {}, false, -1}}},
        {"<sprite=x>", {{"<sprite=x>", {}, false, -1}}},
        {"<color=#FFF8>half</color>", {{"half", Color(1, 1, 1, 0x88 / 255.0f), false, -1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_rich_text(c.markup), c.runs) << c.markup;
    EXPECT_EQ(strip_rich_text("You are already training with <color=green><b>Ali</b></color>"),
              "You are already training with Ali");
}

TEST(UiText, LabelsLayOutGlyphsAndInlineSpritesWithTheirColours) {
    Ref<Text> label;
    // Four bytes per pixel, so a 2 × 2 texture takes 16.
    auto coin = Sprite::from_texture(Texture2D::from_pixels(2, 2, std::vector<uint8_t>(16, 255)), "UI/Coin");
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& o = create_ui_object(canvas, "Label");
        o.rect()->place({0, 0}, {0, 0}, {800, 100});
        auto& t = o.add_component<Text>();
        t.set_font_size(40);
        t.set_wrap(false);
        auto set = std::make_shared<SpriteSet>();
        set->sprites.push_back(coin);
        t.set_sprite_set(set);
        t.set_text("20<sprite=0> <color=#0097DE>ok</color> <sprite=3>");
        t.set_color(Color::black());
        label = t;
    });
    // The style repeats the label's size, wrapping and sprite, and the box its 800 × 100, so
    // layout_text can be examined directly. The label itself is needed again only for the dump at
    // the end.
    FontLibrary& fonts = scene.rt->get<Ui>().fonts();
    TextStyle style;
    style.font_size = 40;
    style.wrap = false;
    style.sprites = std::make_shared<SpriteSet>();
    style.sprites->sprites.push_back(coin);
    const TextLayout layout = layout_text("20<sprite=0> <color=#0097DE>ok</color> <sprite=3>", style, {800, 100}, fonts);
    // "2", "0", the coin, "o", "k"; an inline sprite the set lacks shows nothing.
    ASSERT_EQ(layout.quads.size(), 5u);
    // Spaces add no quads, which is why the coin is at index 2 and the "o" at index 3. The coin's
    // quad carries the sprite's own texture, and a quad counts as tagged when a colour tag covers
    // it.
    EXPECT_FALSE(layout.quads[2].glyph);
    EXPECT_EQ(layout.quads[2].texture, coin->texture.get());
    EXPECT_GT(layout.quads[2].rect.x, layout.quads[1].rect.x) << "the coin follows the digits";
    EXPECT_TRUE(layout.quads[3].tagged);
    EXPECT_EQ(layout.quads[3].color, Color::rgb(0x0097DE));
    EXPECT_FALSE(layout.quads[0].tagged);

    // Alignment: a centred line sits in the middle of its box.
    style.alignment = TextAnchor::MiddleCenter;
    const TextLayout centred = layout_text("MM", style, {800, 100}, fonts);
    ASSERT_EQ(centred.quads.size(), 2u);
    const float left = centred.quads[0].rect.x, right = centred.quads[1].rect.x + centred.quads[1].rect.w;
    EXPECT_NEAR((left + right) * 0.5f, 400, 8);

    // Wrapping breaks at spaces.
    style.wrap = true;
    // Two of these words do not fit side by side in 150 units at size 40, so each takes a line.
    // The height of 0 does not cut lines off.
    const TextLayout wrapped = layout_text("aaaa bbbb cccc", style, {150, 0}, fonts);
    EXPECT_EQ(wrapped.line_count, 3);

    // Shrinking to fit: a long name on a narrow card takes the largest size that fits.
    style.wrap = false;
    // A minimum size above zero lets the layout go below font_size, but no lower than the minimum.
    style.min_font_size = 12;
    const TextLayout shrunk = layout_text("Hugo Castellan", style, {180, 60}, fonts);
    EXPECT_LT(shrunk.font_size, 40);
    EXPECT_GE(shrunk.font_size, 12);
    EXPECT_LE(shrunk.size.x, 180.5f);
    EXPECT_EQ(layout_text("Ali", style, {180, 60}, fonts).font_size, 40) << "short text keeps its size";
    // Lays the name out one unit larger with shrinking turned off by the zero minimum, so the
    // measured width is the true one. If that still fitted, the size chosen above would not have
    // been the largest.
    style.font_size = shrunk.font_size + 1;
    style.min_font_size = 0;
    EXPECT_GT(layout_text("Hugo Castellan", style, {180, 60}, fonts).size.x, 180.5f) << "one size up would not fit";
    nlohmann::json j;
    // The dump gives the markup as it was set, tags included, not the text as shown.
    label->dump_fields(j);
    EXPECT_EQ(j["text"], "20<sprite=0> <color=#0097DE>ok</color> <sprite=3>");
}

TEST(UiImage, SlicedImagesKeepTheirBordersAndStretchTheMiddle) {
    auto sprite = Sprite::from_texture(Texture2D::from_pixels(100, 60, std::vector<uint8_t>(100 * 60 * 4, 255)), "Panel");
    // The border is 20 on the left, 30 on the right and 10 at the bottom and top, in texture
    // pixels. The unequal sides would show up a left and right swap.
    sprite->border = {20, 10, 30, 10};
    test::UiScene scene([&](Engine&, Object& canvas) {
        Object& o = create_ui_object(canvas, "Panel");
        o.rect()->place({0, 0}, {0, 0}, {400, 200});
        auto& img = o.add_component<Image>();
        img.set_sprite(sprite);
        img.type = ImageType::Sliced;
    });
    UiMesh mesh;
    UiMeshWriter writer(mesh);
    Image& img = *scene.find("Canvas/Panel").get_component<Image>();
    img.populate(writer);
    // A sliced image is a grid of three by three cells, and each cell has four vertices of its
    // own, shared with no neighbour.
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    // Corners keep their pixel sizes; the middle cell takes the rest.
    float min_x = 1e9f, max_x = -1e9f;
    for (const UiVertex& v : mesh.vertices) {
        min_x = std::min(min_x, v.position.x);
        max_x = std::max(max_x, v.position.x);
    }
    EXPECT_EQ(min_x, 0);
    EXPECT_EQ(max_x, 400);
    const UiVertex& first_cell_far = mesh.vertices[2];  // the lower-left cell's upper-right corner
    EXPECT_NEAR(first_cell_far.position.x, 20, 1e-3f);
    EXPECT_NEAR(first_cell_far.position.y, 10, 1e-3f);
    // The border's 20 pixels out of the texture's 100 give u = 0.2, however wide the image is
    // drawn.
    EXPECT_NEAR(first_cell_far.uv.x, 0.2f, 1e-4f);
    // Cell 4 of 0 to 8 is the middle one, and vertex 2 of a cell is its upper-right corner. That
    // lies at 400 - 30 = 370 across and 200 - 10 = 190 up.
    const UiVertex& middle_far = mesh.vertices[4 * 4 + 2];
    EXPECT_NEAR(middle_far.position.x, 370, 1e-3f);
    EXPECT_NEAR(middle_far.position.y, 190, 1e-3f);
}

TEST(UiTweens, FadesAndFillsRunOnTheGraphicAndStopWithItsObject) {
    test::UiScene scene([](Engine&, Object& canvas) {
        auto& bar = create_ui_object(canvas, "Bar").add_component<Image>();
        bar.type = ImageType::Filled;
        bar.set_fill_amount(0);
        create_ui_object(canvas, "Label").add_component<Text>();
    });
    Image& bar = *scene.find("Canvas/Bar").get_component<Image>();
    Text& label = *scene.find("Canvas/Label").get_component<Text>();
    fill_to(bar, 1, 0.5f).ease(Ease::Linear);
    fade_to(label, 0, 1.0f).ease(Ease::Linear);
    type_text(label, "<b>Go!</b>", 0.3f);
    scene.rt->step_seconds(0.25f);
    // Half of the 0.5 s has passed, so a linear fill is at 0.5. The tolerance allows for a frame:
    // 1/60 s moves this fill by about 0.033.
    EXPECT_NEAR(bar.fill_amount(), 0.5f, 0.04f);
    EXPECT_EQ(label.text().rfind("<b>", 0), 0u) << "tags stay whole while typing";
    scene.rt->step_seconds(0.3f);
    EXPECT_EQ(bar.fill_amount(), 1.0f);
    EXPECT_EQ(label.text(), "<b>Go!</b>");
    // After 0.55 s of a one-second linear fade from 1 to 0, about 0.45 is left. The fade must
    // still be running here, or destroying the label would prove nothing.
    const float alpha = label.alpha();
    EXPECT_NEAR(alpha, 0.45f, 0.05f);
    scene.rt->engine().destroy(label.object());
    scene.rt->step_seconds(1.0f);  // the fade stopped with the label, nothing dangles
}
