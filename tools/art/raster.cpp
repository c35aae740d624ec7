/*
 * Draws pictures from shapes held as a signed distance function, negative inside, paired with a
 * box that limits which pixels are visited. Builders make the basic shapes, and combinators wrap
 * the functions of their inputs and work out a matching box; a box that is too small clips the
 * drawing. Canvas walks the pixels near a box, turns distance into coverage and blends a colour
 * into a float buffer whose colours are premultiplied by alpha. Once drawing is done, rgba8 turns
 * that buffer into bytes, which the caller hands to save_png or save_pixels.
 */
#include "raster.h"

#include <lz4hc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/gpu/picture_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace art {

namespace {

// Needs at least one point, because the box starts from pts[0].
Box bounds_of(const std::vector<Vec2>& pts) {
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (Vec2 p : pts) b = b.united({p.x, p.y, p.x, p.y});
    return b;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The edge from the
// last point back to the first is included, so callers must not repeat the first point.
float polygon_distance(const std::vector<Vec2>& v, Vec2 p) {
    float d = dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
        d = std::min(d, dot(b, b));
        // The test is half open in y, so a vertex shared by two edges is not counted twice: for an
        // edge spanning y 0 to 10, y = 0 crosses and y = 10 does not. An odd number of crossings
        // leaves the sign negative, whichever way the points wind.
        const bool c0 = p.y >= v[i].y, c1 = p.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
        if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// Exact distance to a segment whose radius changes linearly from r1 at a to r2 at b.
float round_cone_distance(Vec2 p, Vec2 a, Vec2 b, float r1, float r2) {
    const Vec2 ba = b - a;
    const float l2 = dot(ba, ba);
    // When the ends coincide there is no axis to divide by, so the result is a circle of the
    // larger radius.
    if (l2 < 1e-8f) return length(p - a) - std::max(r1, r2);
    const float rr = r1 - r2;
    const float a2 = l2 - rr * rr;
    const float il2 = 1.0f / l2;
    const Vec2 pa = p - a;
    const float y = dot(pa, ba);
    const float z = y - l2;
    // Offset from the axis, scaled by l2 to put off the division. With a = (0,0), b = (10,0), both
    // radii 2 and p = (5,6), xv is (0,600); the last return gives 600 * 0.01 - 2 = 4.
    const Vec2 xv = pa * l2 - ba * y;
    const float x2 = dot(xv, xv);
    const float y2 = y * y * l2;
    const float z2 = z * z * l2;
    const float k = (rr > 0 ? 1.0f : rr < 0 ? -1.0f : 0.0f) * rr * rr * x2;
    // Picks the nearest part: the round cap at b, then the cap at a, and otherwise the slanted
    // side. k tilts the borders between these zones when the radii differ.
    if ((z > 0 ? 1.0f : -1.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - r2;
    if ((y > 0 ? 1.0f : -1.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - r1;
    return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - r1;
}

}  // namespace

Shape circle(Vec2 c, float r) {
    return {[c, r](Vec2 p) { return length(p - c) - r; }, Box::around(c, r, r)};
}

// Exact zero on the rim but an estimate elsewhere, so growing or outlining an ellipse gives an
// approximate width. For radii 10 and 5, a point 12 along x has k0 = 1.2 and k1 = 0.12, giving 2.
Shape ellipse(Vec2 c, float rx, float ry) {
    return {[c, rx, ry](Vec2 p) {
                const Vec2 q = p - c;
                const float k0 = length({q.x / rx, q.y / ry});
                const float k1 = length({q.x / (rx * rx), q.y / (ry * ry)});
                // At the centre both k0 and k1 are 0, so the division below would yield NaN.
                if (k1 < 1e-6f) return -std::min(rx, ry);
                return k0 * (k0 - 1) / k1;
            },
            Box::around(c, rx, ry)};
}

Shape round_rect(Vec2 c, Vec2 half, float radius) { return round_rect(c, half, radius, radius, radius, radius); }

Shape round_rect(Vec2 c, Vec2 half, float tl, float tr, float br, float bl) {
    return {[=](Vec2 p) {
                const Vec2 q0 = p - c;
                // Negative y is the top, since y grows downward. The quadrant of the point selects
                // the corner radius.
                const float r = q0.x > 0 ? (q0.y < 0 ? tr : br) : (q0.y < 0 ? tl : bl);
                // Half sizes reach the outer edge, so the radius is taken off here and again in
                // the result. With half = (10,5), radius 2 and a point 13 to the right, q is
                // (5,-3) and the distance is 5 - 2 = 3.
                const Vec2 q{std::abs(q0.x) - half.x + r, std::abs(q0.y) - half.y + r};
                return std::min(std::max(q.x, q.y), 0.0f) + length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)}) - r;
            },
            Box::around(c, half.x, half.y)};
}

Shape capsule(Vec2 a, Vec2 b, float r0, float r1) {
    const float r = std::max(r0, r1);
    const Box box = Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(r);
    return {[=](Vec2 p) { return round_cone_distance(p, a, b, r0, r1); }, box};
}

Shape polygon(std::vector<Vec2> points) {
    // Must be computed before the points are moved into the function below.
    const Box box = bounds_of(points);
    return {[pts = std::move(points)](Vec2 p) { return polygon_distance(pts, p); }, box};
}

Shape stroke(std::vector<Vec2> points, float r0, float r1) {
    // A lone point has no segment, so the loop in the function would leave the distance at 1e9 and
    // draw nothing.
    if (points.size() == 1) return circle(points[0], r0);
    // Radius at each point by arc length, so the taper is even along uneven spacing.
    std::vector<float> radius(points.size());
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += length(points[i] - points[i - 1]);
    float run = 0;
    radius[0] = r0;
    for (size_t i = 1; i < points.size(); ++i) {
        run += length(points[i] - points[i - 1]);
        // Points at 0, 1 and 10 along a line with r0 = 4 and r1 = 0 get radii 4, 3.6 and 0. If the
        // points coincide, total is 0 and the later ones take r1 instead of dividing by zero.
        radius[i] = r0 + (r1 - r0) * (total > 0 ? run / total : 1);
    }
    const Box box = bounds_of(points).grown(std::max(r0, r1));
    return {[pts = std::move(points), radius = std::move(radius)](Vec2 p) {
                float d = 1e9f;
                for (size_t i = 1; i < pts.size(); ++i)
                    d = std::min(d, round_cone_distance(p, pts[i - 1], pts[i], radius[i - 1], radius[i]));
                return d;
            },
            box};
}

// Angles are in radians with a1 not below a0, and w is half the line thickness. Beyond the span
// the distance is to the nearer end point, which rounds the ends.
Shape arc(Vec2 c, float r, float a0, float a1, float w) {
    const float span = a1 - a0;
    const Vec2 e0 = c + Vec2{std::cos(a0), std::sin(a0)} * r;
    const Vec2 e1 = c + Vec2{std::cos(a1), std::sin(a1)} * r;
    return {[=](Vec2 p) {
                const Vec2 q = p - c;
                float t = std::atan2(q.y, q.x) - a0;
                t = std::fmod(t, 2 * kPi);
                // fmod keeps the sign, so a negative angle is lifted into one turn: a0 = 3 and a
                // point at -3 give -6, then about 0.28 past the start.
                if (t < 0) t += 2 * kPi;
                if (t <= span) return std::abs(length(q) - r) - w;
                return std::min(length(p - e0), length(p - e1)) - w;
            },
            Box::around(c, r + w, r + w)};
}

Shape star(Vec2 c, int points, float outer, float inner, float rounding) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
        // Vertices are pulled in by the rounding and grow pushes the border back out, so the tips
        // still reach outer. Five points make ten vertices 36 degrees apart, starting straight up.
        const float r = (i % 2 == 0 ? outer : inner) - rounding;
        v.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return grow(polygon(std::move(v)), rounding);
}

Shape regular(Vec2 c, int sides, float r, float angle) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        const float a = -kPi / 2 + angle + 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        v.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return polygon(std::move(v));
}

// Returns steps + 1 points including both ends, so steps must be at least 1. At t = 0.5 with a =
// (0,0), ctrl = (10,0) and b = (10,10), the point is (7.5,2.5).
std::vector<Vec2> quad_curve(Vec2 a, Vec2 ctrl, Vec2 b, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back(lerp(lerp(a, ctrl, t), lerp(ctrl, b, t), t));
    }
    return pts;
}

std::vector<Vec2> cubic_curve(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const Vec2 ab = lerp(a, c1, t), bc = lerp(c1, c2, t), cd = lerp(c2, b, t);
        pts.push_back(lerp(lerp(ab, bc, t), lerp(bc, cd, t), t));
    }
    return pts;
}

Shape unite(Shape a, Shape b) {
    const Box box = a.box.united(b.box);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::min(a(p), b(p)); }, box};
}

Shape unite(std::vector<Shape> shapes) {
    // Throws on an empty list.
    Box box = shapes.at(0).box;
    for (const Shape& s : shapes) box = box.united(s.box);
    return {[shapes = std::move(shapes)](Vec2 p) {
                float d = 1e9f;
                for (const Shape& s : shapes) {
                    // Skip members whose box is far away: their distance cannot win.
                    const Box& b = s.box;
                    const float bx = std::max({b.x0 - p.x, 0.0f, p.x - b.x1});
                    const float by = std::max({b.y0 - p.y, 0.0f, p.y - b.y1});
                    // Compares squares to avoid a root: with d = 3, a box 4 away is skipped
                    // because 16 >= 9. The d > 0 test matters when d is exactly 0, where a member
                    // covering p would otherwise be skipped.
                    if (bx * bx + by * by >= d * d && d > 0) continue;
                    d = std::min(d, s(p));
                }
                return d;
            },
            box};
}

Shape smooth_unite(Shape a, Shape b, float k) {
    // The blend lowers the distance by at most k / 4, reached where both distances are equal, so
    // the box grows by that much.
    const Box box = a.box.united(b.box).grown(k * 0.25f);
    return {[a = std::move(a.sdf), b = std::move(b.sdf), k](Vec2 p) {
                const float da = a(p), db = b(p);
                // Needs k above 0. With k = 8 and both distances 1, h is 1 and the result is 1 - 2
                // = -1, filling the joint; once the distances differ by k or more it is a plain
                // minimum.
                const float h = std::max(k - std::abs(da - db), 0.0f) / k;
                return std::min(da, db) - h * h * k * 0.25f;
            },
            box};
}

Shape intersect(Shape a, Shape b) {
    const Box box = a.box.intersected(b.box);
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), b(p)); }, box};
}

Shape subtract(Shape a, Shape b) {
    // Cutting can't extend a shape, so the box of a still holds.
    const Box box = a.box;
    return {[a = std::move(a.sdf), b = std::move(b.sdf)](Vec2 p) { return std::max(a(p), -b(p)); }, box};
}

// A negative d shrinks the shape; the box is then left as it was, which costs some extra pixels
// but clips nothing.
Shape grow(Shape s, float d) {
    const Box box = s.box.grown(std::max(d, 0.0f));
    return {[f = std::move(s.sdf), d](Vec2 p) { return f(p) - d; }, box};
}

// The band is centred on the border and reaches w to both sides, so it is 2 * w thick.
Shape outline(Shape s, float w) {
    const Box box = s.box.grown(w);
    return {[f = std::move(s.sdf), w](Vec2 p) { return std::abs(f(p)) - w; }, box};
}

Shape translate(Shape s, Vec2 d) {
    const Box box = s.box.moved(d);
    return {[f = std::move(s.sdf), d](Vec2 p) { return f(p - d); }, box};
}

// The box is rebuilt around the four turned corners, while the sample point is turned the opposite
// way before asking the original function.
Shape rotated(Shape s, Vec2 pivot, float radians) {
    const Box& b = s.box;
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x0, b.y1}, Vec2{b.x1, b.y1}}) {
        const Vec2 q = pivot + rotate(corner - pivot, radians);
        box = box.united({q.x, q.y, q.x, q.y});
    }
    return {[f = std::move(s.sdf), pivot, radians](Vec2 p) { return f(pivot + rotate(p - pivot, -radians)); }, box};
}

// ---------------------------------------------------------------------------------------

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.a_ = from;
    p.b_ = to;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.a_ = centre;
    p.radius_ = radius;
    p.stops_ = std::move(stops);
    return p;
}

// Needs at least one stop, sorted by t. Values outside the stops take the end colours; with stops
// at 0 and 0.5, t = 0.25 mixes them half and half.
Color Paint::ramp(float t) const {
    if (t <= stops_.front().t) return stops_.front().color;
    for (size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].t) {
            const Stop& a = stops_[i - 1];
            const Stop& b = stops_[i];
            return mix(a.color, b.color, (t - a.t) / std::max(b.t - a.t, 1e-6f));
        }
    }
    return stops_.back().color;
}

Color Paint::at(Vec2 p) const {
    switch (kind_) {
        case Kind::Solid: return stops_.front().color;
        case Kind::Linear: {
            const Vec2 d = b_ - a_;
            // Projects p onto the line from a_ to b_, so moving at right angles to it leaves the
            // colour unchanged.
            return ramp(dot(p - a_, d) / std::max(dot(d, d), 1e-6f));
        }
        case Kind::Radial: return ramp(length(p - a_) / radius_);
    }
    return stops_.front().color;
}

// ---------------------------------------------------------------------------------------

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Visits the pixels that can touch `box` (design coordinates) and hands each pixel's
// centre, in design coordinates, to f.
template <class F>
void Canvas::for_each_pixel(const Box& box, F&& f) {
    // Zoom scales about the pivot: with pivot 50 and zoom 2, design x 60 lands on pixel 70.
    const Box px{pivot_.x + (box.x0 - pivot_.x) * zoom_, pivot_.y + (box.y0 - pivot_.y) * zoom_,
                 pivot_.x + (box.x1 - pivot_.x) * zoom_, pivot_.y + (box.y1 - pivot_.y) * zoom_};
    // One extra pixel on each side leaves room for soft edges, and clamping to the canvas keeps
    // the indices valid. The upper bounds are exclusive.
    const int x0 = std::max(0, static_cast<int>(std::floor(px.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(px.y0)) - 1);
    const int x1 = std::min(w_, static_cast<int>(std::ceil(px.x1)) + 1);
    const int y1 = std::min(h_, static_cast<int>(std::ceil(px.y1)) + 1);
    const float inv = 1.0f / zoom_;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            f(x, y, pivot_ + (centre - pivot_) * inv);
        }
}

void Canvas::fill(const Shape& s, const Paint& paint, float opacity) {
    for_each_pixel(s.box, [&](int x, int y, Vec2 p) {
        // Distance times zoom is in pixels, so the edge fades over one pixel: 0.5 coverage on the
        // border, 0.25 at a quarter pixel outside.
        const float cov = clamp01(0.5f - s(p) * zoom_);
        if (cov > 0) blend(x, y, paint.at(p), cov * opacity);
    });
}

void Canvas::shadow(const Shape& s, Color c, float blur, Vec2 offset) {
    // Box and sample point must shift together. Coverage is half on the shifted border and reaches
    // zero blur units outside it.
    for_each_pixel(s.box.grown(blur).moved(offset), [&](int x, int y, Vec2 p) {
        const float cov = 1 - smoothstep(-blur, blur, s(p - offset));
        if (cov > 0) blend(x, y, c, cov);
    });
}

void Canvas::glow(const Shape& s, Color c, float blur) {
    for_each_pixel(s.box.grown(blur), [&](int x, int y, Vec2 p) {
        // Full strength throughout the shape, fading outside; draw the shape afterwards to leave
        // just the halo.
        const float cov = 1 - smoothstep(0, blur, s(p));
        if (cov > 0) blend(x, y, c, cov);
    });
}

void Canvas::inner_shade(const Shape& s, Color c, float width, Vec2 offset) {
    for_each_pixel(s.box, [&](int x, int y, Vec2 p) {
        const float cov = clamp01(0.5f - s(p) * zoom_);
        if (cov <= 0) return;
        // Shade rises from none at width deep to full at the border of the shifted copy. An offset
        // of (0,4) thickens it along the top, and cov keeps it within the real shape.
        const float amount = smoothstep(-width, 0, s(p - offset));
        if (amount > 0) blend(x, y, c, cov * amount);
    });
}

// No coverage is computed here, and colour_at is also asked about points slightly outside the box
// because of the pixel margin.
void Canvas::paint(const Box& box, const std::function<Color(Vec2)>& colour_at) {
    for_each_pixel(box, [&](int x, int y, Vec2 p) { blend(x, y, colour_at(p), 1); });
}

void Canvas::paint_supersampled(const Box& box, const std::function<Color(Vec2)>& colour_at) {
    for_each_pixel(box, [&](int x, int y, Vec2 p) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                const float step = 0.25f / zoom_;
                const Color c = colour_at({p.x + step * (i - 1.5f), p.y + step * (j - 1.5f)});
                // Weighting by alpha keeps the colour of transparent samples out of the average.
                // Four opaque red samples and twelve clear ones give pure red at coverage 4 / 16.
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
        if (a <= 0) return;
        blend(x, y, {r / a, g / a, b / a, 1}, a / 16);
    });
}

std::vector<uint8_t> Canvas::rgba8() const {
    const size_t n = static_cast<size_t>(w_) * h_;
    std::vector<uint8_t> out(n * 4);
    std::vector<uint8_t> known(n, 0);
    auto to8 = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    size_t unknown = 0;
    for (size_t i = 0; i < n; ++i) {
        const float* px = &px_[i * 4];
        const uint8_t a = to8(px[3]);
        out[i * 4 + 3] = a;
        // Tested after rounding, so a faint alpha such as 0.001 counts as transparent too. It also
        // keeps the division by alpha below away from zero.
        if (a == 0) {
            ++unknown;
            continue;
        }
        for (int k = 0; k < 3; ++k) out[i * 4 + k] = to8(px[k] / px[3]);
        known[i] = 1;
    }
    // Bleed painted colours outward into the transparent pixels, one ring per pass.
    std::vector<size_t> pending;
    pending.reserve(unknown);
    for (size_t i = 0; i < n; ++i)
        if (!known[i]) pending.push_back(i);
    std::vector<size_t> filled, rest;
    // Alpha stays 0 here; the colour matters when a filter mixes neighbouring pixels. Those beyond
    // 32 rings keep black.
    for (int pass = 0; pass < 32 && !pending.empty(); ++pass) {
        filled.clear();
        rest.clear();
        for (size_t i : pending) {
            const int x = static_cast<int>(i % w_), y = static_cast<int>(i / w_);
            int sum[3] = {0, 0, 0}, count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                    const size_t j = static_cast<size_t>(ny) * w_ + nx;
                    if (!known[j]) continue;
                    for (int k = 0; k < 3; ++k) sum[k] += out[j * 4 + k];
                    ++count;
                }
            if (count == 0) {
                rest.push_back(i);
                continue;
            }
            for (int k = 0; k < 3; ++k) out[i * 4 + k] = static_cast<uint8_t>(sum[k] / count);
            filled.push_back(i);
        }
        // No pixel gained a neighbour's colour, as in a wholly transparent picture, so further
        // passes would change nothing.
        if (filled.empty()) break;
        // Marked after the pass, so a ring draws on earlier rings alone; marking at once would
        // smear colours along the scan order.
        for (size_t i : filled) known[i] = 1;
        pending.swap(rest);
    }

    return out;
}

// rgba must hold w_ * h_ * 4 bytes, as rgba8 returns.
void Canvas::save_png(const std::string& path, const std::vector<uint8_t>& rgba) const {
    const std::filesystem::path file(path);
    std::filesystem::create_directories(file.parent_path());
    if (!stbi_write_png(path.c_str(), w_, h_, 4, rgba.data(), w_ * 4)) throw std::runtime_error("cannot write " + path);
}

// The game's own form of a picture (platform/gpu/picture_file.h): the header, then
// bands of rows, each packed as one LZ4 block at its smallest (the build pays the time once;
// every start unpacks as quickly whatever the level).
void Canvas::save_pixels(const std::string& path, const std::vector<uint8_t>& rgba) const {
    namespace pf = tl::picture_file;
    bool opaque = true;
    for (size_t i = 3; opaque && i < rgba.size(); i += 4) opaque = rgba[i] == 255;
    const std::filesystem::path file(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(path, std::ios::binary);
    // Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
    const auto put32 = [&out](uint32_t v) {
        const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    out.write(pf::kMagic, 4);
    put32(static_cast<uint32_t>(w_));
    put32(static_cast<uint32_t>(h_));
    put32((opaque ? pf::kOpaque : 0u) | pf::kCompressed);
    const size_t row = static_cast<size_t>(w_) * 4;
    // Sized for the worst case of a full band, so one buffer serves the shorter last band as well.
    std::vector<char> packed(static_cast<size_t>(LZ4_compressBound(static_cast<int>(row * pf::kBandRows))));
    for (int first = 0; first < h_; first += pf::kBandRows) {
        // With bands of 16 rows, a height of 40 gives 16, 16 and 8.
        const int bytes = static_cast<int>(row * static_cast<size_t>(std::min(pf::kBandRows, h_ - first)));
        const int size = LZ4_compress_HC(reinterpret_cast<const char*>(rgba.data() + row * static_cast<size_t>(first)),
                                         packed.data(), bytes, static_cast<int>(packed.size()), LZ4HC_CLEVEL_MAX);
        if (size <= 0) throw std::runtime_error("cannot pack " + path);
        // Packed sizes vary, so the length goes before its block to let a reader find the next
        // one.
        put32(static_cast<uint32_t>(size));
        out.write(packed.data(), size);
    }
    // A failed stream stays failed, so this check also catches a failed open or an earlier write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
