// Position badges: a shield in the colour of each playing position with its letters.
#include <array>
#include <string>

#include "art.h"

namespace art {

namespace {

constexpr int kWidth = 128;
constexpr int kHeight = 148;

// A larger inset moves every side inwards, so the shields that badge draws nest in each other.
// With inset 0 the sides lie at x 10 and 118 and y 10 and 140; with 11 they lie at 21 and 107, and
// 21 and 129.
Shape shield(float inset) {
    const float l = 10 + inset, r = kWidth - 10 - inset, top = 10 + inset, bottom = kHeight - 8 - inset;
    const float mid = kWidth / 2.0f;
    std::vector<Vec2> pts = quad_curve({l, top + 6}, {mid, top - 8}, {r, top + 6}, 12);
    const auto right = cubic_curve({r, top + 6}, {r, top + 60}, {r - 10, bottom - 34}, {mid, bottom}, 18);
    const auto left = cubic_curve({mid, bottom}, {l + 10, bottom - 34}, {l, top + 60}, {l, top + 6}, 18);
    // Each curve begins at the point where the one before it ended, so that point is skipped. The
    // left curve also drops its last point, which is the start of the polygon.
    pts.insert(pts.end(), right.begin() + 1, right.end());
    pts.insert(pts.end(), left.begin() + 1, left.end() - 1);
    return polygon(std::move(pts));
}

void badge(Output& out, int pos, const std::string& letters, const std::string& path) {
    const PositionColours& pc = position_colours(pos);
    Canvas c(kWidth, kHeight);
    const Shape outer = shield(0);
    const Shape rim = shield(5);
    const Shape inner = shield(11);
    c.shadow(outer, Color{0, 0, 0, 0.3f}, 3, {0, 3});
    // The three shields are painted from the largest to the smallest, so each leaves only a border
    // of the one below: 5 pixels of dark line, then 6 of white rim.
    c.fill(outer, mix(pc.dark, kInk, 0.45f));
    c.fill(rim, Paint::linear({0, 10}, rgb(0xFFFFFF), {0, kHeight}, rgb(0xD5DEEA)));
    c.fill(inner, Paint::linear({0, 16}, pc.light, {0, kHeight - 20.0f}, pc.dark));
    c.inner_shade(inner, pc.dark.with_alpha(0.6f), 10, {0, -6});
    // A band of stripes across the shield, like a club crest.
    c.fill(intersect(inner, round_rect({64, 104}, {80, 5}, 0)), Color{1, 1, 1, 0.18f});
    gloss(c, inner, 2, 0.45f);
    const float cap = letters.size() > 2 ? 25 : 32;
    outlined_text(c, letters, {64, 70}, cap, kWhite, mix(pc.dark, kInk, 0.5f), 3.5f);
    out.save(c, path);
}

}  // namespace

void add_badges(std::vector<Job>& jobs) {
    const std::array<std::pair<const char*, const char*>, 4> badges = {
        {{"ATK", "Badges/Atk"}, {"MID", "Badges/Mid"}, {"DEF", "Badges/Def"}, {"GK", "Badges/GK"}}};
    // pos also picks the colours in position_colours, so both tables must keep the same order. The
    // pair is captured by value because the array is gone by the time the job runs.
    for (int pos = 0; pos < 4; ++pos)
        jobs.push_back([pos, b = badges[static_cast<size_t>(pos)]](Output& out) { badge(out, pos, b.first, b.second); });
}

}  // namespace art
