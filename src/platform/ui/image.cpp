/*
 * Builds the triangles for sprites, plain shapes and raw textures, along with their shadows,
 * outlines and partial fills. Image::populate finds the rectangle to draw, emits the shadow first
 * so that it lies behind, then passes on to emit_shape, which chooses between a fill polygon, nine
 * slices and a single quad. The outline reuses emit_shape with a larger rectangle and no sprite.
 * Setters call changed() so that the new look is drawn.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/gpu/texture.h"
#include "platform/ui/mesh.h"
#include "platform/ui/outline.h"
#include "platform/ui/sprite.h"

namespace tl {

namespace {

// Maps a point linearly from the rectangle to the uv range; along an axis of zero size it takes
// the lower uv edge rather than dividing by zero.
Vec2 uv_at(const Rect& r, const Vec4& uv, Vec2 p) {
    const float tx = r.w != 0 ? (p.x - r.x) / r.w : 0;
    const float ty = r.h != 0 ? (p.y - r.y) / r.h : 0;
    return {uv.x + (uv.z - uv.x) * tx, uv.y + (uv.w - uv.y) * ty};
}

// Where a ray from c at `degrees` leaves the rectangle (c lies inside or on its edge).
Vec2 exit_point(const Rect& r, Vec2 c, float degrees) {
    const float a = glm::radians(degrees);
    const Vec2 d(std::cos(a), std::sin(a));
    // The nearest of the sides the ray is heading for decides the distance. Directions almost
    // parallel to a side skip it, which avoids dividing by nearly zero, and the final max keeps
    // rounding from stepping backwards.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (r.x + r.w - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.y + r.h - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    return c + d * std::max(t, 0.0f);
}

}  // namespace

void Image::set_sprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    changed();
}

void Image::set_fill_amount(float amount) {
    // Clamped before the comparison, so setting 1.5 on a full image changes nothing and asks for
    // no redraw.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fill_amount_) return;
    fill_amount_ = amount;
    changed();
}

void Image::set_shadow(const DropShadow& s) {
    shadow = s;
    changed();
}

void RawImage::set_texture(std::shared_ptr<Texture2D> t) {
    if (t == texture) return;
    texture = std::move(t);
    changed();
}

// Writes a polygon into out and returns its point count, or 0 when there is nothing to fill.
// Straight fills give 4 points; radial ones give at most 7: the centre, two ends of the sweep and
// up to four corners between them.
int Image::fill_polygon(const Rect& r, FillMethod method, int origin, bool clockwise, float amount, Vec2 out[8]) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || r.w <= 0 || r.h <= 0) return 0;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Rect f = r;
        if (method == FillMethod::Horizontal) {
            f.w = r.w * amount;
            // Origin 1 grows from the right, or from the top for a vertical fill; other values
            // grow from the left or bottom.
            if (origin == 1) f.x = r.x + r.w - f.w;
        } else {
            f.h = r.h * amount;
            if (origin == 1) f.y = r.y + r.h - f.h;
        }
        out[0] = {f.x, f.y};
        out[1] = {f.x + f.w, f.y};
        out[2] = {f.x + f.w, f.y + f.h};
        out[3] = {f.x, f.y + f.h};
        return 4;
    }
    // Radial fills: a sweep around a centre, listed as the clockwise-first start angle.
    Vec2 c;
    float start = 0, range = 360;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h, xm = r.x + r.w / 2, ym = r.y + r.h / 2;
    // Wraps any origin into 0 to 3, negative ones included: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial90) {
        static const float kStart[4] = {90, 0, -90, 180};
        // The centre is a corner of the rectangle, and the start angle runs along one of its
        // edges: origin 0 is the lower left, sweeping clockwise from 90 (up) to 0 (right).
        const Vec2 centres[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        c = centres[origin];
        start = kStart[origin];
        range = 90;
    } else if (method == FillMethod::Radial180) {
        static const float kStart[4] = {180, 90, 0, -90};
        // The centre is the middle of a side, and the half turn covers the whole rectangle: origin
        // 0 sweeps from 180 over the top to 0.
        const Vec2 centres[4] = {{xm, y0}, {x0, ym}, {xm, y1}, {x1, ym}};
        c = centres[origin];
        start = kStart[origin];
        range = 180;
    } else {
        static const float kStart[4] = {-90, 0, 90, 180};
        c = {xm, ym};
        start = kStart[origin];
        range = 360;
    }
    // Counter-clockwise sweeps start from the far end of the clockwise range.
    const float sweep = range * amount;
    const float dir = clockwise ? -1.0f : 1.0f;
    // For Radial90 with origin 0 and amount 0.5, a clockwise fill runs from 90 down to 45 and a
    // counter-clockwise one from 0 up to 45.
    const float a0 = clockwise ? start : start - range;  // the angle the fill grows from
    const float a1 = a0 + dir * sweep;
    int n = 0;
    out[n++] = c;
    out[n++] = exit_point(r, c, a0);
    struct Corner {
        float along;
        Vec2 p;
    };
    Corner corners[4];
    int nc = 0;
    const Vec2 rect_corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const Vec2& k : rect_corners) {
        const Vec2 d = k - c;
        // A corner that coincides with the centre, as in Radial90, has no direction and is already
        // the first point.
        if (glm::length(d) < 1e-4f) continue;
        const float angle = glm::degrees(std::atan2(d.y, d.x));
        // Measures how far into the sweep the corner lies, from 0 up to 360, whichever way the
        // sweep turns. With a0 = -90 clockwise, a corner at 45 degrees gives -135, which becomes
        // 225.
        float along = std::fmod((angle - a0) * dir, 360.0f);
        if (along < 0) along += 360.0f;
        // Corners at either end of the sweep are left out because exit_point already supplies
        // those points; a second copy would add an empty triangle.
        if (along > 1e-3f && along < sweep - 1e-3f) corners[nc++] = {along, k};
    }
    // At most four: an insertion sort by how far along the sweep each corner lies.
    for (int i = 1; i < nc; ++i)
        for (int j = i; j > 0 && corners[j].along < corners[j - 1].along; --j) std::swap(corners[j], corners[j - 1]);
    for (int i = 0; i < nc; ++i) out[n++] = corners[i].p;
    out[n++] = exit_point(r, c, a1);
    // The fan from the centre must turn counter-clockwise for consistent triangles.
    if (clockwise) std::reverse(out + 1, out + n);
    return n;
}

Rect Image::draw_rect() const {
    Rect r = rect_transform().rect();
    // Shrinks one side to the sprite's proportions and centres the result: a square sprite in a
    // 200 by 100 rectangle is drawn 100 wide, 50 in from the left. Sliced images keep the full
    // rectangle, since their middle is meant to stretch.
    if (preserve_aspect && sprite_ && sprite_->rect.w > 0 && sprite_->rect.h > 0 && type != ImageType::Sliced) {
        const float aspect = sprite_->rect.w / sprite_->rect.h;
        if (r.w / std::max(r.h, 1e-6f) > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) * 0.5f;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) * 0.5f;
            r.h = h;
        }
    }
    return r;
}

void Image::emit_shape(UiMeshWriter& out, const Rect& r, const Color& color, float grow) const {
    Texture2D* texture = sprite_ && sprite_->texture ? sprite_->texture.get() : out.white();
    const Vec4 uv = sprite_ && sprite_->texture ? sprite_->uv() : out.white_uv();
    // The corner radius grows along with the rectangle, so a grown shape keeps an even distance
    // from the original.
    const Rect g{r.x - grow, r.y - grow, r.w + 2 * grow, r.h + 2 * grow};
    const bool rounded = corner_radius > 0 || grow > 0;
    out.set_shape(texture, rounded ? ShapeMode::Rounded : ShapeMode::Picture, g.center(), g.size() * 0.5f,
                  corner_radius > 0 ? corner_radius + grow : grow);

    if (type == ImageType::Filled) {
        Vec2 points[8], uvs[8];
        const int n = fill_polygon(g, fill_method, fill_origin, fill_clockwise, fill_amount_, points);
        // Each point takes its uv from its place in the full rectangle, so a partial fill crops
        // the picture instead of squeezing it.
        for (int i = 0; i < n; ++i) uvs[i] = uv_at(g, uv, points[i]);
        out.polygon(points, uvs, n, color);
        return;
    }
    if (type == ImageType::Sliced && sprite_ && sprite_->has_border() && grow == 0) {
        // Border pixels keep their size (100 units a pixel per 100 pixels per unit); the
        // middle stretches. Borders shrink evenly if the rectangle is smaller than them.
        const float unit = 100.0f / std::max(sprite_->pixels_per_unit, 1e-3f);
        // Borders are ordered left, bottom, right, top. At 50 pixels per unit the factor is 2, so
        // a 10-pixel border is drawn 20 units wide.
        Vec4 b = sprite_->border * unit;
        // Each axis shrinks on its own: borders of 30 and 30 in a width of 40 are scaled by 2/3 to
        // 20 each, leaving no middle.
        const float sx = b.x + b.z > g.w ? g.w / (b.x + b.z) : 1.0f;
        const float sy = b.y + b.w > g.h ? g.h / (b.y + b.w) : 1.0f;
        b = {b.x * sx, b.y * sy, b.z * sx, b.w * sy};
        const Vec4& pb = sprite_->border;
        const float xs[4] = {g.x, g.x + b.x, g.x + g.w - b.z, g.x + g.w};
        const float ys[4] = {g.y, g.y + b.y, g.y + g.h - b.w, g.y + g.h};
        // These stay in unshrunk sprite pixels, so a squeezed border still shows its whole strip
        // of the picture.
        const float us[4] = {0, pb.x, sprite_->rect.w - pb.z, sprite_->rect.w};
        const float vs[4] = {0, pb.y, sprite_->rect.h - pb.w, sprite_->rect.h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                // Skips cells with no area, such as the middle when the borders meet or a side
                // without a border.
                if (cell.w <= 0 || cell.h <= 0) continue;
                out.quad(cell, sprite_->uv_of({us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}), color);
            }
        return;
    }
    out.quad(g, uv, color);
}

void Image::populate(UiMeshWriter& out) {
    const Rect r = draw_rect();
    // The margin of 64 keeps an image just outside the visible area, because its shadow may still
    // reach in.
    if (r.w <= 0 || r.h <= 0 || out.culled({r.x - 64, r.y - 64, r.w + 128, r.h + 128})) return;
    if (shadow.enabled && color_.a > 0) {
        const float soft = std::max(shadow.softness, 0.0f);
        const Rect s{r.x + shadow.offset.x - shadow.spread, r.y + shadow.offset.y - shadow.spread,
                     r.w + 2 * shadow.spread, r.h + 2 * shadow.spread};
        out.set_shape(out.white(), ShapeMode::Rounded, s.center(), s.size() * 0.5f, corner_radius + shadow.spread,
                      soft * 0.5f);
        // The quad is wider than the shadow shape by the softness, so the blurred edge isn't cut
        // off. A 100 by 50 image at the origin with offset (0, -4), spread 2 and softness 8 gives
        // a shape of 104 by 54 at (-2, -6) and a quad of 120 by 70 at (-10, -14).
        const Rect q{s.x - soft, s.y - soft, s.w + 2 * soft, s.h + 2 * soft};
        out.quad(q, out.white_uv(), shadow.color.with_alpha(shadow.color.a * color_.a));
    }
    emit_shape(out, r, color_, 0);
}

void Image::populate_outline(UiMeshWriter& out, const Outline& outline) {
    if (type == ImageType::Filled) {
        Graphic::populate_outline(out, outline);
        return;
    }
    // A ring: the same shape grown by the outline distance, behind the image.
    const Rect r = draw_rect();
    if (r.w <= 0 || r.h <= 0) return;
    const float grow = std::max(outline.distance.x, outline.distance.y);
    // The sprite is set aside so that emit_shape draws a plain white shape in the outline colour.
    // This must follow draw_rect(), which needs the sprite for its proportions, and the sprite
    // must be put back before returning.
    const auto saved = std::move(sprite_);
    sprite_ = nullptr;
    emit_shape(out, r, outline.color.with_alpha(outline.color.a * color_.a), grow);
    sprite_ = saved;
}

void Image::dump_fields(nlohmann::json& out) const {
    Graphic::dump_fields(out);
    out["sprite"] = sprite_ ? nlohmann::json(sprite_->name) : nlohmann::json(nullptr);
    if (type == ImageType::Filled) out["fill"] = fill_amount_;
}

void RawImage::populate(UiMeshWriter& out) {
    const Rect r = rect_transform().rect();
    if (r.w <= 0 || r.h <= 0 || out.culled(r)) return;
    Texture2D* t = texture ? texture.get() : out.white();
    out.set_shape(t, corner_radius > 0 ? ShapeMode::Rounded : ShapeMode::Picture, r.center(), r.size() * 0.5f,
                  corner_radius);
    // Turns the position and size in uv_rect into the two corners that quad() takes; without a
    // texture the white point is used and only the colour shows.
    out.quad(r, texture ? Vec4(uv_rect.x, uv_rect.y, uv_rect.x + uv_rect.w, uv_rect.y + uv_rect.h) : out.white_uv(),
             color_);
}

void RawImage::dump_fields(nlohmann::json& out) const {
    Graphic::dump_fields(out);
    out["texture"] = texture ? nlohmann::json::array({texture->width(), texture->height()}) : nlohmann::json(nullptr);
}

}  // namespace tl
