// The pitch of the team screen: our half, seen from above with the goal at the bottom and
// the halfway line near the top, in mown stripes with white lines.
#include <vector>

#include "../common/rng.h"
#include "art.h"

namespace art {

namespace {

// Drawn at the size it shows at, never stretched: the squad screen anchors it to the
// bottom of its pitch area and crops what does not fit at the top, so the lower part
// (the goal to the halfway line) is what a 1080 x 1920 screen shows and taller screens
// see more of the far half.
constexpr int kWidth = 1080;
constexpr int kHeight = 2112;
constexpr float kShown = 1650;  // the pitch area of a 1080 x 1920 screen
constexpr float kLine = 4.5f;  // half the width of a painted line

void pitch(Output& out) {
    Canvas c(kWidth, kHeight);
    const float left = 56, right = kWidth - 56.0f;
    const float goal_line = kHeight - 112.0f, halfway = kHeight - 1506.0f;
    const float mid = kWidth / 2.0f;

    // Grass: mown bands counted from the goal line's end, a fine speckle, and a soft
    // darkening toward the edges of what a phone shows.
    std::vector<float> speckle(static_cast<size_t>(kWidth) * kHeight);
    tools::Rng rng(11);
    for (float& s : speckle) s = rng.signed_unit();
    const Color light = rgb(0x62C552), dark = rgb(0x52B444);
    const float band = kShown / 10.0f;
    c.paint({0, 0, kWidth, kHeight}, [&](Vec2 p) {
        const float from_bottom = kHeight - p.y;
        const int i = static_cast<int>(from_bottom / band);
        // Soft band edges, as a mower leaves them.
        const float f = from_bottom / band - static_cast<float>(i);
        const float edge = smoothstep(0.0f, 0.04f, f) * (1 - smoothstep(0.96f, 1.0f, f));
        Color g = i % 2 ? mix(dark, light, edge) : mix(light, dark, edge);
        const float vx = (p.x - mid) / kWidth, vy = std::min(0.5f, (from_bottom - kShown * 0.5f) / kShown);
        g = shade(g, -0.22f * (vx * vx + vy * vy) * 2.2f);
        const size_t k = static_cast<size_t>(p.y) * kWidth + static_cast<size_t>(p.x);
        return shade(g, speckle[k] * 0.025f);
    });

    const Color paint_white{1, 1, 1, 0.92f};
    std::vector<Shape> lines;
    auto frame = [&](float x0, float y0, float x1, float y1) {
        lines.push_back(outline(round_rect({(x0 + x1) / 2, (y0 + y1) / 2}, {(x1 - x0) / 2, (y1 - y0) / 2}, 0), kLine));
    };
    // The touchlines and the goal line, closed at the top by the halfway line.
    frame(left, halfway, right, goal_line);
    // The far half continues above the halfway line.
    lines.push_back(capsule({left, halfway}, {left, -20}, kLine));
    lines.push_back(capsule({right, halfway}, {right, -20}, kLine));
    lines.push_back(outline(circle({mid, halfway}, 165), kLine));
    lines.push_back(circle({mid, halfway}, 11));
    // Penalty area, goal area, spot and arc.
    const float box_half = 300, box_depth = 330, six_half = 140, six_depth = 117, spot = 222;
    frame(mid - box_half, goal_line - box_depth, mid + box_half, goal_line);
    frame(mid - six_half, goal_line - six_depth, mid + six_half, goal_line);
    lines.push_back(circle({mid, goal_line - spot}, 10));
    lines.push_back(intersect(outline(circle({mid, goal_line - spot}, 150), kLine),
                              round_rect({mid, goal_line - box_depth - 100}, {400, 100 - kLine}, 0)));
    // Corner arcs.
    lines.push_back(arc({left, goal_line}, 34, -kPi / 2, 0, kLine));
    lines.push_back(arc({right, goal_line}, 34, kPi, kPi * 1.5f, kLine));
    const Shape markings = unite(std::move(lines));
    c.shadow(markings, Color{0.1f, 0.3f, 0.1f, 0.25f}, 3, {0, 3});
    c.fill(markings, paint_white);

    // The goal behind the line: posts, crossbar seen from above, and the net.
    const float goal_half = 100, depth = 70;
    const Shape net = round_rect({mid, goal_line + depth / 2}, {goal_half, depth / 2}, 0, 0, 10, 10);
    c.shadow(net, Color{0, 0, 0, 0.3f}, 8, {0, 6});
    c.fill(net, Color{0.12f, 0.3f, 0.15f, 0.55f});
    std::vector<Shape> mesh;
    for (float x = mid - goal_half + 12; x < mid + goal_half; x += 14)
        mesh.push_back(capsule({x, goal_line}, {x, goal_line + depth}, 1.2f));
    for (float y = goal_line + 12; y < goal_line + depth; y += 12)
        mesh.push_back(capsule({mid - goal_half, y}, {mid + goal_half, y}, 1.2f));
    c.fill(intersect(unite(std::move(mesh)), net), Color{1, 1, 1, 0.55f});
    c.fill(outline(net, 3), rgb(0xE9EEF4));
    const Shape frame_posts = round_rect({mid, goal_line}, {goal_half + 6, 7}, 7);
    c.fill(grow(frame_posts, 2), rgb(0x9AA6B8));
    c.fill(frame_posts, Paint::linear({0, goal_line - 7}, kWhite, {0, goal_line + 7}, rgb(0xD9E0EA)));

    out.save(c, "UI/Pitch");
}

}  // namespace

void add_pitch(std::vector<Job>& jobs) { jobs.push_back(pitch); }

}  // namespace art
