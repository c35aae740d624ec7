// Coloured game items: the coin, reward icons, the lock over a locked card, the tutorial's
// hand and highlight ring, and textures for the 3D ball and grass.
#include <array>
#include <cmath>
#include <string>

#include "../common/rng.h"
#include "art.h"

namespace art {

namespace {

// Outlines are made by filling a grown copy of a shape with this colour first; the face painted
// over it leaves a line as wide as the growth.
const Color kGoldLine = rgb(0xA35A00);

void coin(Output& out) {
    Canvas c(128, 128);
    const Vec2 m{64, 62};
    const Shape rim = circle(m, 56);
    c.shadow(circle(m + Vec2{0, 4}, 56), Color{0, 0, 0, 0.25f}, 3);
    c.fill(grow(rim, 3), kGoldLine);
    // The milled edge shows below the face, as if the coin were tilted a little toward us.
    c.fill(circle(m + Vec2{0, 3}, 56), kGoldDark);
    // Gradient ends are canvas coordinates, not relative to the shape: 62 - 56 = 6 and 62 + 56 =
    // 118 for the rim, 62 - 44 = 18 and 62 + 44 = 106 for the face below. Move them along with m
    // or a radius.
    c.fill(rim, Paint::linear({0, 6}, kGoldLight, {0, 118}, rgb(0xF2A413)));
    const Shape face = circle(m, 44);
    c.fill(grow(face, 2), shade(kGoldDark, -0.1f));
    c.fill(face, Paint::linear({0, 18}, rgb(0xFFD84A), {0, 106}, rgb(0xF5A91C)));
    c.inner_shade(face, kGoldDark.with_alpha(0.7f), 8, {0, 5});
    const Shape emblem = star(m + Vec2{0, 1}, 5, 27, 12, 3);
    // The dark copy, 2.5 pixels lower, goes first, so the emblem hides all but its bottom edge and
    // seems to stand out from the face.
    c.fill(translate(emblem, {0, 2.5f}), shade(kGoldDark, -0.1f));
    c.fill(emblem, Paint::linear({0, 36}, kGoldLight, {0, 90}, rgb(0xFFC12E)));
    gloss(c, rim, 5, 0.55f);
    // A glint.
    c.fill(star({40, 34}, 4, 9, 2.2f, 0.6f), Color{1, 1, 1, 0.95f});
    out.save(c, "UI/Coin");
}

void gold_star(Output& out) {
    Canvas c(128, 128);
    const Shape s = star({64, 68}, 5, 56, 27, 7);
    c.shadow(translate(s, {0, 4}), Color{0, 0, 0, 0.25f}, 3);
    c.fill(grow(s, 3.5f), kGoldLine);
    c.fill(s, Paint::linear({0, 14}, rgb(0xFFE45C), {0, 118}, rgb(0xF59A0C)));
    c.inner_shade(s, kGoldDark.with_alpha(0.6f), 9, {0, 6});
    gloss(c, s, 3, 0.5f);
    out.save(c, "UI/Star");
}

void gold_trophy(Output& out) {
    Canvas c(128, 144);
    // The rectangle cuts the circle off above y = 22, which leaves a bowl from 22 to 80; the cup's
    // lip, from 16 to 36, then covers the flat cut.
    const Shape bowl = intersect(circle({64, 40}, 40), round_rect({64, 58}, {42, 36}, 0));
    const Shape cup = unite(round_rect({64, 26}, {40, 10}, 4), bowl);
    // Angles grow clockwise on the canvas because y points down, so half pi to one and a half pi
    // is the left half of a circle, and minus half pi to half pi the right one.
    const Shape handles = unite(arc({28, 44}, 15, kPi * 0.5f, kPi * 1.5f, 5), arc({100, 44}, 15, -kPi * 0.5f, kPi * 0.5f, 5));
    const Shape stem = unite(round_rect({64, 86}, {8, 14}, 2), round_rect({64, 102}, {22, 6}, 3));
    const Shape base = round_rect({64, 120}, {36, 13}, 5);
    const Shape gold = unite({cup, handles, stem});
    c.shadow(unite(gold, base), Color{0, 0, 0, 0.25f}, 3, {0, 4});
    // Both outlines are painted before either face. The base's outline starts at y = 104 and the
    // gold foot ends at 108, so outlining the base after the gold was filled would draw a dark
    // line over the foot.
    c.fill(grow(gold, 3), kGoldLine);
    c.fill(grow(base, 3), rgb(0x3B2418));
    c.fill(gold, Paint::linear({0, 12}, rgb(0xFFE45C), {0, 108}, rgb(0xF29C0F)));
    c.inner_shade(gold, kGoldDark.with_alpha(0.6f), 8, {5, 0});
    c.fill(base, Paint::linear({0, 107}, rgb(0x8A5432), {0, 133}, rgb(0x5C341E)));
    c.fill(round_rect({64, 120}, {20, 5}, 2), kGold);
    c.fill(star({64, 50}, 5, 16, 7, 1.5f), kGoldLight);
    c.fill(capsule({40, 26}, {44, 58}, 4, 2), Color{1, 1, 1, 0.5f});
    out.save(c, "UI/Trophy");
}

void treasure_chest(Output& out) {
    Canvas c(160, 140);
    // The lid ends at y = 74 and the body starts at 62. They overlap so that their union has one
    // unbroken outline; the body is filled later and hides the lid's lower part.
    const Shape lid = round_rect({80, 44}, {64, 30}, 28, 28, 3, 3);
    const Shape body = round_rect({80, 96}, {64, 34}, 3, 3, 10, 10);
    const Shape whole = unite(lid, body);
    const Color wood = rgb(0xB5652E), wood_dark = rgb(0x7A3E1A), line = rgb(0x4A2410);
    c.shadow(whole, Color{0, 0, 0, 0.3f}, 4, {0, 5});
    c.fill(grow(whole, 3), line);
    c.fill(lid, Paint::linear({0, 14}, shade(wood, 0.15f), {0, 74}, wood));
    c.fill(body, Paint::linear({0, 62}, wood, {0, 130}, wood_dark));
    // Planks.
    for (float y : {84.0f, 106.0f}) c.fill(intersect(body, round_rect({80, y}, {70, 1.2f}, 0)), wood_dark.with_alpha(0.7f));
    // The seam lies on the body's top edge, y = 62, and is clipped one pixel inside the chest so
    // that it does not run over the outline.
    c.fill(intersect(grow(whole, -1), round_rect({80, 62}, {70, 3}, 0)), line);
    // Gold bands and corners.
    for (float x : {34.0f, 126.0f}) {
        // The strip reaches down to y = 140 while the chest ends at 130; the intersection trims it
        // to the chest's rounded corners.
        const Shape band = intersect(whole, round_rect({x, 80}, {8, 60}, 0));
        c.fill(band, Paint::linear({0, 14}, kGoldLight, {0, 130}, kGoldDark));
        c.fill(outline(band, 1.2f), kGoldLine);
    }
    const Shape plate = round_rect({80, 70}, {15, 19}, 5);
    c.fill(grow(plate, 2.5f), kGoldLine);
    c.fill(plate, Paint::linear({0, 51}, kGoldLight, {0, 89}, kGoldDark));
    c.fill(unite(circle({80, 66}, 4.5f), capsule({80, 67}, {80, 78}, 2.5f)), line);
    gloss(c, lid, 6, 0.35f);
    out.save(c, "UI/Chest");
}

// The same chest opened: the lid thrown back shows its inside, and gold heaps over the rim.
void open_treasure_chest(Output& out) {
    Canvas c(160, 140);
    // Unlike the closed chest, the lid ends at y = 62 and the body starts at 70. The heaped coins
    // fill the gap, and the painting order makes the depth: lid, glow, coins, then the body in
    // front.
    const Shape lid = round_rect({80, 36}, {56, 26}, 14, 14, 3, 3);
    const Shape body = round_rect({80, 100}, {64, 30}, 3, 3, 10, 10);
    const Shape whole = unite(lid, body);
    const Color wood = rgb(0xB5652E), wood_dark = rgb(0x7A3E1A), line = rgb(0x4A2410);
    c.shadow(whole, Color{0, 0, 0, 0.3f}, 4, {0, 5});
    // The lid's inside, in its own shadow.
    c.fill(grow(lid, 3), line);
    c.fill(lid, Paint::linear({0, 10}, shade(wood_dark, 0.1f), {0, 62}, shade(wood_dark, -0.25f)));
    for (float x : {40.0f, 120.0f}) {
        const Shape band = intersect(lid, round_rect({x, 36}, {7, 30}, 0));
        c.fill(band, Paint::linear({0, 10}, kGoldDark, {0, 62}, shade(kGoldDark, -0.3f)));
    }
    // A glow over the gold, and the gold heaped above the rim.
    c.fill(ellipse({80, 56}, 54, 22), kGoldLight.with_alpha(0.35f));
    // Later coins cover earlier ones, so the last two, at x = 70 and 90, lie in front of the row
    // of five.
    const Vec2 coins[] = {{44, 66}, {60, 58}, {78, 55}, {96, 57}, {114, 64}, {70, 64}, {90, 65}};
    for (const Vec2 m : coins) {
        c.fill(circle(m, 13), kGoldLine);
        c.fill(circle(m, 11), Paint::linear({0, m.y - 11}, rgb(0xFFE45C), {0, m.y + 11}, rgb(0xF29C0F)));
        c.fill(circle(m + Vec2{-3, -3}, 3.5f), Color{1, 1, 1, 0.7f});
    }
    // The body has to follow the coins: they reach down to y = 66 + 13 = 79, and everything below
    // its edge at 70 must vanish behind it.
    c.fill(grow(body, 3), line);
    c.fill(body, Paint::linear({0, 70}, wood, {0, 130}, wood_dark));
    for (float y : {92.0f, 112.0f}) c.fill(intersect(body, round_rect({80, y}, {70, 1.2f}, 0)), wood_dark.with_alpha(0.7f));
    for (float x : {34.0f, 126.0f}) {
        const Shape band = intersect(body, round_rect({x, 100}, {8, 34}, 0));
        c.fill(band, Paint::linear({0, 70}, kGoldLight, {0, 130}, kGoldDark));
        c.fill(outline(band, 1.2f), kGoldLine);
    }
    // The lock's plate, its hasp open.
    const Shape plate = round_rect({80, 82}, {13, 14}, 5);
    c.fill(grow(plate, 2.5f), kGoldLine);
    c.fill(plate, Paint::linear({0, 68}, kGoldLight, {0, 96}, kGoldDark));
    c.fill(star({30, 44}, 4, 9, 2.2f, 0.6f), Color{1, 1, 1, 0.95f});
    c.fill(star({126, 40}, 4, 7, 1.8f, 0.6f), Color{1, 1, 1, 0.9f});
    gloss(c, body, 6, 0.25f);
    out.save(c, "UI/ChestOpen");
}

void bolt(Output& out) {
    Canvas c(128, 128);
    // Growth adds up: the lowest corner at 120, plus 3 here and 3.5 for the outline below, ends
    // near 126.5 on a canvas 128 high, so there is hardly any room for a larger bolt.
    const Shape s = grow(polygon({{76, 8}, {30, 72}, {58, 72}, {46, 120}, {98, 50}, {68, 50}, {84, 8}}), 3);
    c.shadow(translate(s, {0, 4}), Color{0, 0, 0, 0.25f}, 3);
    c.fill(grow(s, 3.5f), rgb(0xB34A00));
    c.fill(s, Paint::linear({0, 8}, rgb(0xFFF06A), {0, 120}, rgb(0xFF9A1A)));
    c.inner_shade(s, rgb(0xE06A00, 0.6f), 7, {4, 4});
    gloss(c, s, 2, 0.45f);
    out.save(c, "UI/Lightning");
}

void padlock(Output& out) {
    Canvas c(128, 128);
    const Shape shackle = intersect(arc({64, 52}, 26, kPi, 2 * kPi, 8), round_rect({64, 36}, {40, 30}, 0));
    // The legs continue the arc's ends at x = 64 - 26 and 64 + 26. They run down to y = 70, well
    // behind the body that is painted later from y = 52, so no gap can show where steel meets
    // gold.
    const Shape legs = unite(capsule({38, 50}, {38, 62}, 8), capsule({90, 50}, {90, 62}, 8));
    const Shape steel = unite(shackle, legs);
    const Shape body = round_rect({64, 84}, {40, 32}, 12);
    c.shadow(unite(steel, body), Color{0, 0, 0, 0.3f}, 3, {0, 4});
    c.fill(grow(steel, 3), rgb(0x2E3A4E));
    c.fill(steel, Paint::linear({20, 20}, rgb(0xE9EEF5), {100, 70}, rgb(0x8D99AB)));
    c.fill(grow(body, 3), kGoldLine);
    c.fill(body, Paint::linear({0, 52}, rgb(0xFFD84A), {0, 116}, rgb(0xF29C0F)));
    c.inner_shade(body, kGoldDark.with_alpha(0.6f), 8, {0, 5});
    gloss(c, body, 4, 0.5f);
    c.fill(unite(circle({64, 80}, 7.5f), grow(polygon({{60, 84}, {68, 84}, {66, 99}, {62, 99}}), 1.5f)), rgb(0x5A3206));
    out.save(c, "UI/Lock");
}

// The tutorial's pointing hand, a white cartoon glove with its index finger up. The tip of
// the finger is at (58, 10) of the picture.
void finger(Output& out) {
    Canvas c(160, 192);
    const Color ink = kInk;
    const Color glove = kWhite, shadow = rgb(0xC9D2E0);
    // Outline and face are painted part by part, so a later part's ink line crosses the earlier
    // ones and separates the fingers. The gradient spans the whole canvas, which gives
    // neighbouring parts the same tone at the same height.
    auto part = [&](const Shape& s) {
        c.fill(grow(s, 4), ink);
        c.fill(s, Paint::linear({0, 0}, glove, {0, 192}, rgb(0xEEF2F7)));
        c.inner_shade(s, shadow, 9, {-4, -4});
    };
    const Shape palm = round_rect({92, 134}, {40, 36}, 26);
    const Shape cuff = rotated(round_rect({98, 178}, {38, 12}, 6), {98, 178}, -0.05f);
    c.shadow(unite(palm, capsule({58, 24}, {58, 110}, 15)), Color{0, 0, 0, 0.25f}, 6, {6, 6});
    c.fill(grow(cuff, 4), ink);
    c.fill(cuff, rgb(0x3B82F0));
    c.fill(intersect(cuff, round_rect({98, 170}, {50, 3}, 0)), Color{1, 1, 1, 0.35f});
    // The order is the overlap: the palm covers the cuff's upper edge, the folded fingers lie on
    // the palm, and the raised finger comes last, in front of them all.
    part(palm);
    part(capsule({126, 118}, {126, 128}, 12));
    part(capsule({106, 108}, {106, 122}, 13));
    part(capsule({84, 102}, {84, 118}, 14));
    part(capsule({52, 146}, {30, 116}, 14));
    part(capsule({58, 24}, {58, 114}, 15));
    c.fill(stroke(quad_curve({50, 40}, {58, 36}, {66, 40}), 1.8f), shadow);
    out.save(c, "UI/Finger");
}

void highlight_ring(Output& out) {
    Canvas c(256, 256);
    // The band is 7 pixels to either side of the radius, so it ends at 111 and leaves 17 pixels up
    // to the canvas's edge for the glow.
    const Shape ring = outline(circle({128, 128}, 104), 7);
    c.glow(ring, Color{1, 1, 1, 0.55f}, 18);
    c.fill(ring, kWhite);
    out.save(c, "UI/Ring");
}

// The ball's texture, wrapped around the sphere by longitude (u) and latitude (v): black
// pentagons, white hexagons and grey seams, as on the classic 32-panel ball.
void ball_texture(Output& out) {
    struct V3 {
        float x, y, z;
    };
    auto norm = [](V3 v) {
        const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return V3{v.x / l, v.y / l, v.z / l};
    };
    const float phi = (1 + std::sqrt(5.0f)) / 2;
    std::vector<V3> corners;
    // The twelve corners of an icosahedron: (0, ±1, ±phi) and its two cyclic shifts, four sign
    // pairs times three. With these coordinates an edge is exactly 2 long.
    for (float a : {-1.0f, 1.0f})
        for (float b : {-phi, phi}) {
            corners.push_back({0, a, b});
            corners.push_back({a, b, 0});
            corners.push_back({b, 0, a});
        }
    // Each of the 20 faces of the icosahedron joins three corners two units apart.
    auto dist2 = [](V3 a, V3 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z); };
    std::vector<V3> hexes;
    // With i < j < k each of the 220 triples is tried once, and the 20 whose sides all have
    // squared length 4 are faces. The next distance between corners is 2 phi, squared about 10.5,
    // so the tolerance cannot let a wrong pair in. The sum of the corners points to the face's
    // centre; norm makes dividing by 3 needless.
    for (size_t i = 0; i < corners.size(); ++i)
        for (size_t j = i + 1; j < corners.size(); ++j)
            for (size_t k = j + 1; k < corners.size(); ++k)
                if (std::abs(dist2(corners[i], corners[j]) - 4) < 1e-3f && std::abs(dist2(corners[j], corners[k]) - 4) < 1e-3f &&
                    std::abs(dist2(corners[i], corners[k]) - 4) < 1e-3f)
                    hexes.push_back(norm({corners[i].x + corners[j].x + corners[k].x, corners[i].y + corners[j].y + corners[k].y,
                                          corners[i].z + corners[j].z + corners[k].z}));
    std::vector<V3> pents;
    for (V3 v : corners) pents.push_back(norm(v));
    // The truncated icosahedron's pentagons sit a little farther out than its hexagons.
    constexpr float kPentDepth = 1.02653f;

    // Turned so that a pentagon sits on each pole, where the wrap squeezes the picture.
    const float tilt = std::atan2(1.0f, phi);
    // At the top row e is (0, 1, 0), which the turn below maps to (st, ct, 0) = (0.526, 0.851, 0).
    // That is the corner (1, phi, 0) scaled to length 1, so a pentagon is centred there, and its
    // opposite on the other pole.
    const float ct = std::cos(tilt), st = std::sin(tilt);

    constexpr int W = 512, H = 256;
    Canvas c(W, H);
    c.paint_supersampled({0, 0, W, H}, [&](Vec2 p) {
        const float lon = p.x / W * 2 * kPi, lat = (0.5f - p.y / H) * kPi;
        const V3 e{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
        const V3 d{ct * e.x + st * e.y, -st * e.x + ct * e.y, e.z};
        float best = -1, second = -1;
        bool pent = false;
        auto consider = [&](V3 n, float depth, bool is_pent) {
            // A panel is a plane at distance depth along n, and a ray along d meets it at depth /
            // (d · n). The largest v is therefore the nearest plane, the panel one sees. At a
            // pentagon's centre v is 1 / 1.02653 = 0.974, against about 0.795 for the hexagons
            // around it.
            const float v = (d.x * n.x + d.y * n.y + d.z * n.z) / depth;
            if (v > best) {
                second = best;
                best = v;
                pent = is_pent;
            } else if (v > second) {
                second = v;
            }
        };
        for (V3 n : pents) consider(n, kPentDepth, true);
        for (V3 n : hexes) consider(n, 1, false);
        const float edge = best - second;
        // Where two panels are almost equally near, the ray hits their common edge, hence the
        // seam. Further in, hexagons start 6 % darker and reach their full white at 0.03;
        // pentagons stay flat.
        if (edge < 0.006f) return rgb(0x8C93A0);
        const Color panel = pent ? rgb(0x1E2433) : rgb(0xF7F8FA);
        return shade(panel, pent ? 0.0f : -0.06f * (1 - smoothstep(0.006f, 0.03f, edge)));
    });
    out.save(c, "Textures/Ball");
}

// Tileable mown grass: two bands of green with a little seeded speckle.
void grass_texture(Output& out) {
    constexpr int N = 256;
    Canvas c(N, N);
    std::vector<float> speckle(static_cast<size_t>(N) * N);
    // The fixed seed gives the same speckle on every run, so the texture does not change between
    // builds.
    tools::Rng rng(2024);
    for (float& s : speckle) s = rng.signed_unit();
    c.paint({0, 0, N, N}, [&](Vec2 p) {
        // Two bands of 128 rows: the dark one at the bottom meets the light one of the next tile,
        // so the stripes keep alternating across the repeat.
        const bool band = p.y < N / 2.0f;
        Color g = band ? rgb(0x5CBF4A) : rgb(0x4DAF3D);
        const size_t i = static_cast<size_t>(p.y) * N + static_cast<size_t>(p.x);
        return shade(g, speckle[i] * 0.05f);
    });
    out.save(c, "Textures/Grass");
}

}  // namespace

// The jobs run on several threads at once. Each of these functions paints a canvas of its own and
// shares nothing with the others but constants and the Output. They need the same signature for
// the list to compile, and a new picture must also be named in Resources.txt, which main checks
// against.
void add_items(std::vector<Job>& jobs) {
    for (auto f : {coin, gold_star, gold_trophy, treasure_chest, open_treasure_chest, bolt, padlock, finger,
                   highlight_ring, ball_texture, grass_texture})
        jobs.push_back(f);
}

}  // namespace art
