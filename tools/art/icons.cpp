// Button icons: white silhouettes (the UI tints them) with a soft shadow below, each
// drawn as one shape on a 128 x 128 picture.
#include <functional>
#include <string>

#include "art.h"

namespace art {

namespace {

constexpr float S = 128;
const Vec2 kMid{S / 2, S / 2};

Shape bag() {
    const Shape body = grow(polygon({{30, 48}, {98, 48}, {104, 108}, {24, 108}}), 6);
    // y points down, so angles grow clockwise on the picture and the sweep from pi to 2 pi is the
    // upper half of the circle.
    const Shape handle = arc({64, 48}, 20, kPi, 2 * kPi, 6);
    const Shape holes = unite(circle({44, 62}, 5), circle({84, 62}, 5));
    const Shape handle_ends = unite(capsule({44, 48}, {44, 62}, 6), capsule({84, 48}, {84, 62}, 6));
    return subtract(unite(body, intersect(handle, round_rect({64, 30}, {30, 22}, 0))),
                    subtract(holes, handle_ends));
}

// The classic panel ball: a pentagon in the middle, seams from its corners to the
// pentagons at the rim.
Shape ball() {
    const Shape disc = circle(kMid, 50);
    // The dark panels and seams are collected as holes and cut from the disc in one go. They stay
    // transparent, so a caller that wants them dark must paint a disc underneath first, as the app
    // icon does.
    std::vector<Shape> holes{regular(kMid, 5, 18, 0)};
    for (int i = 0; i < 5; ++i) {
        const float from_up = 2 * kPi * static_cast<float>(i) / 5;
        // Straight up is -pi / 2, so i = 0 is the top corner and each step turns 72 degrees
        // clockwise.
        const float a = -kPi / 2 + from_up;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const Vec2 centre = kMid + dir * 50;
        // The extra half turn points one corner of the rim pentagon back at the middle of the
        // ball.
        holes.push_back(regular(centre, 5, 17, from_up + kPi));
        // The seam runs from 17 to 50 - 16 = 34 pixels from the middle. The corners it joins lie
        // at 18 and 33, so it overlaps both pentagons by a pixel and leaves no gap.
        holes.push_back(capsule(kMid + dir * 17, centre - dir * 16, 2.6f));
        for (float turn : {-1.0f, 1.0f}) {
            // a + pi is the direction of the inward corner; 72 degrees to either side of it are
            // its two neighbours. From each of them a short seam runs outwards, 0.9 * 17 = 15.3
            // pixels long.
            const float b = a + kPi + turn * 2 * kPi / 5;
            const Vec2 corner = centre + Vec2{std::cos(b), std::sin(b)} * 17;
            holes.push_back(capsule(corner, corner + (corner - centre) * 0.9f, 2.6f));
        }
    }
    // The holes stop short of the edge, so the ball keeps a round white rim.
    return subtract(disc, intersect(unite(std::move(holes)), circle(kMid, 43)));
}

Shape bench() {
    return unite({round_rect({64, 30}, {48, 7}, 5), round_rect({64, 50}, {48, 7}, 5), round_rect({64, 74}, {52, 8}, 6),
                  capsule({32, 30}, {32, 70}, 5), capsule({96, 30}, {96, 70}, 5), capsule({28, 80}, {24, 106}, 6),
                  capsule({100, 80}, {104, 106}, 6)});
}

Shape gear() {
    // Each tooth spans y 8 to 36 before it is turned, while the disc reaches up to y 28. The 8
    // pixels of overlap join the two without a notch.
    std::vector<Shape> parts{circle(kMid, 36)};
    for (int i = 0; i < 8; ++i)
        parts.push_back(rotated(round_rect({64, 22}, {10, 14}, 4), kMid, 2 * kPi * static_cast<float>(i) / 8));
    return subtract(unite(std::move(parts)), circle(kMid, 15));
}

Shape cross_mark() {
    return unite(capsule({36, 36}, {92, 92}, 11), capsule({92, 36}, {36, 92}, 11));
}

Shape back_arrow() {
    return unite({capsule({34, 64}, {98, 64}, 10), capsule({34, 64}, {60, 38}, 10), capsule({34, 64}, {60, 90}, 10)});
}

Shape cone() {
    const Shape body = grow(polygon({{58, 20}, {70, 20}, {88, 96}, {40, 96}}), 4);
    const Shape stripes = unite(round_rect({64, 50}, {40, 5}, 0), round_rect({64, 74}, {40, 5}, 0));
    // The stripes are cut before the foot is added, so they can only touch the body. The foot
    // starts at y 95, above the lower edge of the body, which makes them one piece.
    return unite(subtract(body, stripes), round_rect({64, 102}, {44, 7}, 5));
}

Shape list() {
    std::vector<Shape> parts;
    for (int i = 0; i < 3; ++i) {
        // The rows fall at y 38, 64 and 90, evenly about the middle of the picture.
        const float y = 38 + 26 * static_cast<float>(i);
        parts.push_back(circle({30, y}, 8));
        parts.push_back(capsule({50, y}, {102, y}, 8));
    }
    return unite(std::move(parts));
}

Shape vibration() {
    const Shape phone = subtract(round_rect(kMid, {22, 38}, 9), round_rect({64, 60}, {14, 26}, 3));
    std::vector<Shape> parts{phone, circle({64, 94}, 3.5f)};
    // side mirrors the two wavy lines about x = 64: the inner one swings between 32 and 40 pixels
    // from the middle, the outer one between 46 and 52.
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back(stroke({{64 + side * 32, 40}, {64 + side * 40, 52}, {64 + side * 32, 64}, {64 + side * 40, 76},
                                {64 + side * 32, 88}},
                               4));
        parts.push_back(stroke({{64 + side * 46, 48}, {64 + side * 52, 58}, {64 + side * 46, 70}, {64 + side * 52, 80}}, 3.5f));
    }
    return unite(std::move(parts));
}

// Shared by sound and sound_off, which both draw to the right of x = 66, so a wider speaker would
// run into their marks.
Shape speaker() {
    return unite(round_rect({34, 64}, {12, 16}, 4), grow(polygon({{40, 50}, {66, 28}, {66, 100}, {40, 78}}), 3));
}

Shape sound() {
    return unite({speaker(), arc({66, 64}, 18, -kPi / 4, kPi / 4, 5), arc({66, 64}, 34, -kPi / 3.2f, kPi / 3.2f, 5.5f)});
}

Shape sound_off() {
    return unite({speaker(), capsule({82, 50}, {106, 78}, 6), capsule({106, 50}, {82, 78}, 6)});
}

Shape trophy() {
    // The clip starts at y 22 and cuts off the top of the circle, leaving a bowl with a flat
    // opening; the rounded bar in cup then covers that cut.
    const Shape bowl = intersect(circle({64, 38}, 38), round_rect({64, 56}, {40, 34}, 0));
    const Shape cup = unite(round_rect({64, 28}, {38, 10}, 4), bowl);
    const Shape handles = unite(arc({30, 44}, 14, kPi * 0.5f, kPi * 1.5f, 5), arc({98, 44}, 14, -kPi * 0.5f, kPi * 0.5f, 5));
    return unite({cup, handles, round_rect({64, 82}, {7, 12}, 2), round_rect({64, 98}, {24, 6}, 3),
                  round_rect({64, 108}, {32, 6}, 3)});
}

Shape chest() {
    const Shape lid = round_rect({64, 46}, {46, 20}, 18, 18, 2, 2);
    const Shape body = round_rect({64, 84}, {46, 22}, 3, 3, 8, 8);
    const Shape gap = round_rect({64, 66}, {50, 2.5f}, 0);
    const Shape lock = round_rect({64, 68}, {9, 12}, 4);
    const Shape keyhole = unite(circle({64, 65}, 3.2f), capsule({64, 66}, {64, 73}, 1.8f));
    // The lock is first cut out 4 pixels larger than it is and then put back, which leaves a clear
    // ring around it. Without the ring it would melt into the chest, as the icon has a single
    // colour.
    return unite(subtract(subtract(unite(lid, body), gap), grow(lock, 4)), subtract(lock, keyhole));
}

Shape star_shape() { return star(kMid + Vec2{0, 3}, 5, 52, 24, 6); }

Shape lightning() {
    return grow(polygon({{74, 12}, {34, 72}, {60, 72}, {50, 116}, {94, 52}, {68, 52}, {80, 12}}), 3);
}

Shape play() { return grow(polygon({{46, 30}, {100, 64}, {46, 98}}), 6); }

Shape retry() {
    const float start = -kPi * 0.3f;
    // The sweep covers 1.7 pi, or 306 degrees, and leaves a gap of 54 degrees for the arrow head.
    const Shape ring = arc(kMid, 34, start, start + kPi * 1.7f, 9);
    const Vec2 radial{std::cos(start), std::sin(start)};
    const Vec2 back{radial.y, -radial.x};  // against the sweep of the arc
    const Vec2 end = kMid + radial * 34;
    // The head's base lies across the start of the ring, 19 pixels to each side of its centre
    // line, and its tip points 22 pixels into the gap.
    return unite(ring, grow(polygon({end + radial * 19, end + back * 22, end - radial * 19}), 3));
}

Shape check() { return stroke({{30, 66}, {54, 90}, {100, 40}}, 11); }

Shape up_arrow() {
    return unite(grow(polygon({{64, 20}, {104, 62}, {24, 62}}), 4), round_rect({64, 80}, {16, 26}, 4));
}

// make is called here, inside the job, so the shapes too are built on the worker threads.
void icon(Output& out, const std::string& name, const std::function<Shape()>& make) {
    Canvas c(static_cast<int>(S), static_cast<int>(S));
    const Shape s = make();
    c.shadow(s, Color{0.05f, 0.08f, 0.15f, 0.3f}, 2.5f, {0, 4});
    c.fill(s, kWhite);
    out.save(c, "Icons/" + name);
}

}  // namespace

// Gives the other pictures access to the ball, which is local to this file. It must stay centred
// on (64, 64), because callers move it from there.
Shape panel_ball() { return ball(); }

void add_icons(std::vector<Job>& jobs) {
    const std::vector<std::pair<std::string, std::function<Shape()>>> icons = {
        {"Shop", bag},         {"Match", ball},      {"Bench", bench},      {"Settings", gear},
        {"Close", cross_mark}, {"Back", back_arrow}, {"Train", cone},       {"List", list},
        {"Vibration", vibration}, {"Sound", sound},  {"SoundOff", sound_off}, {"Trophy", trophy},
        {"Chest", chest},      {"Star", star_shape}, {"Lightning", lightning}, {"Play", play},
        {"Retry", retry},      {"Check", check},     {"Up", up_arrow},
    };
    // The name and the function are copied into the job, since the table is destroyed when this
    // function returns.
    for (const auto& [name, make] : icons) jobs.push_back([name, make](Output& out) { icon(out, name, make); });
}

}  // namespace art
