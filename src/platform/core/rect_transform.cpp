/*
 * Works out a UI rectangle from its anchors, pivot and size delta, and passes changes on to
 * Redraw. The setters here compare first, so an equal value tells nobody. A change of size drops
 * the kept rectangles below, while a change of anchored position alone leaves them, as rect() does
 * not use it. A call to rect() climbs through the parents until it meets a kept rectangle or a
 * parent without one.
 */
#include "platform/core/rect_transform.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tl {

// The walk can stop at a child with nothing kept: working out a rectangle keeps its parent's too,
// so nothing under that child depends on this one.
void RectTransform::forget_rects() {
    cached_valid_ = false;
    for (Object* child : object().children())
        if (RectTransform* r = child->rect(); r && r->cached_valid_) r->forget_rects();
}

void RectTransform::size_changed() {
    if (!id()) return;
    forget_rects();
    engine().redraw().layout(object(), false);
    engine().redraw().place_changed(object());
}

void RectTransform::moved() {
    if (!id()) return;
    engine().redraw().layout(object(), true);
    engine().redraw().place_changed(object());
}

void RectTransform::set_anchors(Vec2 min, Vec2 max) {
    if (anchor_min_ == min && anchor_max_ == max) return;
    anchor_min_ = min;
    anchor_max_ = max;
    size_changed();
}

void RectTransform::set_pivot(Vec2 v) {
    if (pivot_ == v) return;
    pivot_ = v;
    size_changed();
}

void RectTransform::set_anchored_position(Vec2 v) {
    if (anchored_position_ == v) return;
    anchored_position_ = v;
    moved();
}

void RectTransform::set_size_delta(Vec2 v) {
    if (size_delta_ == v) return;
    size_delta_ = v;
    size_changed();
}

// Without a parent rectangle the anchors span nothing, and the size is the size delta alone.
Vec2 RectTransform::parent_size() const {
    const Object* parent = object().parent();
    if (parent && parent->rect()) return parent->rect()->size();
    return {0, 0};
}

Rect RectTransform::rect() const {
    if (cached_valid_) return cached_;
    // For a parent 400 wide, anchors 0.25 to 0.75 and a size delta of -20, the width is 400 * 0.5
    // - 20 = 180; a pivot of 0.5 then puts x at -90.
    const Vec2 size = parent_size() * (anchor_max_ - anchor_min_) + size_delta_;
    cached_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    // Kept only once on an object: until then nothing tells it of changes above it.
    cached_valid_ = id() != SlotId{};
    return cached_;
}

void RectTransform::set_size(Vec2 size) { set_size_delta(size - parent_size() * (anchor_max_ - anchor_min_)); }

// The point at the pivot's fraction between the anchors; the anchored position is not added here.
Vec2 RectTransform::pivot_reference() const {
    const Object* parent = object().parent();
    if (!parent || !parent->rect()) return {0, 0};
    const Rect pr = parent->rect()->rect();
    const Vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
    return pr.min() + pr.size() * anchor;
}

// Moves the lower-left edges and leaves the upper-right ones. With size 100, pivot 0.5 and
// position 0, going from -50 to -30 gives size 80 and position 10, so the upper edge stays at 50.
void RectTransform::set_offset_min(Vec2 v) {
    const Vec2 offset = v - offset_min();
    set_size_delta(size_delta_ - offset);
    set_anchored_position(anchored_position_ + offset * (Vec2(1) - pivot_));
}

void RectTransform::set_offset_max(Vec2 v) {
    const Vec2 offset = v - offset_max();
    set_size_delta(size_delta_ + offset);
    set_anchored_position(anchored_position_ + offset * pivot_);
}

void RectTransform::world_corners(Vec3 out[4]) const {
    const Rect r = rect();
    const Mat4 m = object().world_matrix();
    out[0] = Vec3(m * Vec4(r.x, r.y, 0, 1));
    out[1] = Vec3(m * Vec4(r.x, r.y + r.h, 0, 1));
    out[2] = Vec3(m * Vec4(r.x + r.w, r.y + r.h, 0, 1));
    out[3] = Vec3(m * Vec4(r.x + r.w, r.y, 0, 1));
}

Rect RectTransform::world_rect() const {
    Vec3 c[4];
    world_corners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // A turned or mirrored rectangle can have its extremes at whichever corner, so all four are
    // compared.
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace tl
