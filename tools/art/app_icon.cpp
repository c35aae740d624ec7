// The game's icon for desktops and launchers: the match ball on a square of mown pitch
// with its halfway line and centre circle.
#include "art.h"

namespace art {

namespace {

constexpr float S = 256;
const Vec2 kMid{S / 2, S / 2};

// Drawn on its 256-pixel design square at `size` pixels.
void app_icon(Output& out, int size, const std::string& path) {
    const float scale = static_cast<float>(size) / S;
    Canvas c(size, size);
    // A zoom of the design around `pivot`, at the picture's scale.
    const auto zoom = [&](Vec2 pivot, float factor) {
        const float z = factor * scale;
        c.set_zoom(z == 1 ? Vec2{0, 0} : pivot * (scale * (1 - factor) / (1 - z)), z);
    };
    zoom(kMid, 1);
    const Shape tile = round_rect(kMid, {116, 116}, 52);
    c.shadow(tile, Color{0.05f, 0.08f, 0.15f, 0.35f}, 5, {0, 4});
    c.fill(tile, rgb(0x52B444));
    std::vector<Shape> stripes;
    constexpr float kBand = 232.0f / 6;  // six mown bands from the top edge to the bottom one
    for (int i = 1; i < 6; i += 2) stripes.push_back(round_rect({kMid.x, 12 + kBand * (i + 0.5f)}, {130, kBand / 2}, 0));
    c.fill(intersect(tile, unite(std::move(stripes))), rgb(0x62C552));
    const Shape lines = unite(outline(circle(kMid, 84), 5), round_rect(kMid, {130, 2.5f}, 0));
    c.fill(intersect(tile, lines), Color{1, 1, 1, 0.85f});
    c.inner_shade(tile, Color{0, 0, 0, 0.18f}, 14, {0, -6});

    // The ball, drawn on its 128-pixel design square and enlarged into the middle.
    const Shape ball = translate(panel_ball(), kMid - Vec2{64, 64});
    const Shape disc = circle(kMid, 50);
    zoom(kMid, 1.36f);
    c.shadow(disc, Color{0.02f, 0.05f, 0.02f, 0.45f}, 4, {0, 5});
    c.fill(disc, kInk);
    c.fill(ball, Paint::radial(kMid - Vec2{16, 18}, 72, kWhite, rgb(0xD9E0EA)));
    gloss(c, disc, 6, 0.35f);
    out.save_png_only(c, path);
}

}  // namespace

// The desktop's icon, and the two sizes a phone's home screen asks of a web game.
void add_app_icon(std::vector<Job>& jobs) {
    jobs.push_back([](Output& out) { app_icon(out, 256, "App/Touchline"); });
    jobs.push_back([](Output& out) { app_icon(out, 192, "App/Touchline-192"); });
    jobs.push_back([](Output& out) { app_icon(out, 512, "App/Touchline-512"); });
}

}  // namespace art
