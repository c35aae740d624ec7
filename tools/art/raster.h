#pragma once
// The drawing core of the art generator: shapes are signed distance functions (negative
// inside, in pixels), so every edge is anti-aliased exactly, outlines are a ring of the
// distance, and soft shadows are a wider falloff of the same distance. Pictures are built
// by painting shapes over each other on a Canvas, front to back as a painter would.
//
// Coordinates are picture pixels, origin at the top-left, y down; the centre of pixel
// (x, y) is (x + 0.5, y + 0.5).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }
inline Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline Vec2 rotate(Vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// An axis-aligned box; shapes report one so that painting only visits their pixels.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static Box around(Vec2 c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
    Box grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
    Box moved(Vec2 d) const { return {x0 + d.x, y0 + d.y, x1 + d.x, y1 + d.y}; }
    Box united(const Box& b) const {
        return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
    }
    Box intersected(const Box& b) const {
        return {std::max(x0, b.x0), std::max(y0, b.y0), std::min(x1, b.x1), std::min(y1, b.y1)};
    }
};

// Straight-alpha colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
};
inline Color rgb(uint32_t hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, alpha};
}
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Toward white (t > 0) or toward black (t < 0), keeping alpha.
inline Color shade(Color c, float t) {
    return t >= 0 ? mix(c, Color{1, 1, 1, c.a}, t) : mix(c, Color{0, 0, 0, c.a}, -t);
}
const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

// ---------------------------------------------------------------------------------------
// Shapes

struct Shape {
    std::function<float(Vec2)> sdf;
    Box box;
    float operator()(Vec2 p) const { return sdf(p); }
};

Shape circle(Vec2 c, float r);
Shape ellipse(Vec2 c, float rx, float ry);
// A rectangle given by its centre and half size, with rounded corners of `radius`.
Shape round_rect(Vec2 c, Vec2 half, float radius);
// Per-corner radii: top-left, top-right, bottom-right, bottom-left.
Shape round_rect(Vec2 c, Vec2 half, float tl, float tr, float br, float bl);
// A segment with round ends of radius r0 at a and r1 at b.
Shape capsule(Vec2 a, Vec2 b, float r0, float r1);
inline Shape capsule(Vec2 a, Vec2 b, float r) { return capsule(a, b, r, r); }
Shape polygon(std::vector<Vec2> points);
// A polyline with round joints, its radius tapering from r0 at the first point to r1 at the last.
Shape stroke(std::vector<Vec2> points, float r0, float r1);
inline Shape stroke(std::vector<Vec2> points, float r) { return stroke(std::move(points), r, r); }
// A circular arc of radius r around c from angle a0 to a1 (radians, y down so positive turns
// clockwise on screen), drawn with half thickness w and round ends.
Shape arc(Vec2 c, float r, float a0, float a1, float w);
// A star with `points` tips, outer and inner radius, first tip pointing up.
Shape star(Vec2 c, int points, float outer, float inner, float rounding);
// A regular polygon with `sides`, circumradius r, first corner at `angle` from straight up.
Shape regular(Vec2 c, int sides, float r, float angle);
// Points along a quadratic and a cubic Bezier curve (end points included).
std::vector<Vec2> quad_curve(Vec2 a, Vec2 ctrl, Vec2 b, int steps = 16);
std::vector<Vec2> cubic_curve(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int steps = 24);

Shape unite(Shape a, Shape b);
Shape unite(std::vector<Shape> shapes);
// The union with the seam rounded over distance k.
Shape smooth_unite(Shape a, Shape b, float k);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// Grown (d > 0) or shrunk (d < 0) by d pixels, rounding convex corners.
Shape grow(Shape s, float d);
// The band of half width w around the outline.
Shape outline(Shape s, float w);
Shape translate(Shape s, Vec2 d);
// Rotated by `radians` around `pivot`.
Shape rotated(Shape s, Vec2 pivot, float radians);

// ---------------------------------------------------------------------------------------
// Paint

struct Stop {
    float t;
    Color color;
};

class Paint {
public:
    Paint(Color c) : stops_{{0, c}} {}  // NOLINT: a colour is a paint
    static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
    static Paint linear(Vec2 from, Color a, Vec2 to, Color b) { return linear(from, to, {{0, a}, {1, b}}); }
    static Paint radial(Vec2 centre, float radius, std::vector<Stop> stops);
    static Paint radial(Vec2 centre, float radius, Color inner, Color outer) {
        return radial(centre, radius, {{0, inner}, {1, outer}});
    }
    Color at(Vec2 p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Paint() = default;
    Color ramp(float t) const;
    Kind kind_ = Kind::Solid;
    Vec2 a_{}, b_{};
    float radius_ = 1;
    std::vector<Stop> stops_;
};

// ---------------------------------------------------------------------------------------
// Canvas

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Draw everything that follows enlarged by `zoom` around `pivot`: shapes keep their
    // design coordinates while the picture shows them bigger.
    void set_zoom(Vec2 pivot, float zoom) {
        pivot_ = pivot;
        zoom_ = zoom;
    }

    // Paint a shape over what is there, its edge anti-aliased.
    void fill(const Shape& s, const Paint& paint, float opacity = 1);
    // A soft drop shadow of a shape: the edge fades over `blur` pixels.
    void shadow(const Shape& s, Color c, float blur, Vec2 offset = {});
    // A soft glow around a shape's outline, fading out over `blur` pixels on both sides.
    void glow(const Shape& s, Color c, float blur);
    // Shading inside a shape along its edge, fading toward the inside over `width` pixels;
    // `offset` moves the shading's source so it gathers on one side (a rim light or shadow).
    void inner_shade(const Shape& s, Color c, float width, Vec2 offset = {});
    // Paint every pixel of `box` with a colour computed per pixel centre (straight alpha).
    void paint(const Box& box, const std::function<Color(Vec2)>& colour_at);
    // The same with 4 x 4 samples per pixel, for pictures without a distance function.
    void paint_supersampled(const Box& box, const std::function<Color(Vec2)>& colour_at);

    // Writes an 8-bit RGBA PNG with straight alpha. Fully transparent pixels take the colour
    // of their nearest painted neighbours so that filtered edges show no dark fringe.
    // The picture as 8-bit RGBA rows, top-down, straight alpha; colours bleed into the
    // transparent pixels so that filtering never darkens an edge.
    std::vector<uint8_t> rgba8() const;
    void save_png(const std::string& path, const std::vector<uint8_t>& rgba) const;
    void save_pixels(const std::string& path, const std::vector<uint8_t>& rgba) const;

private:
    // Blend a straight colour with coverage over a pixel (premultiplied storage).
    void blend(int x, int y, Color c, float coverage) {
        float* px = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        const float a = c.a * coverage;
        const float keep = 1 - a;
        px[0] = c.r * a + px[0] * keep;
        px[1] = c.g * a + px[1] * keep;
        px[2] = c.b * a + px[2] * keep;
        px[3] = a + px[3] * keep;
    }
    template <class F>
    void for_each_pixel(const Box& box, F&& f);

    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
    Vec2 pivot_{};
    float zoom_ = 1;
};

}  // namespace art
