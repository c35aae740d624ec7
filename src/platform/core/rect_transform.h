#pragma once
// The rectangle of a UI object: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta, as phone UI layouts use them. An object with a rectangle
// takes its local x and y from these; its z stays its own.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: the lower-left corner
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 size() const { return {w, h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public ComponentT<RectTransform> {
public:
    bool visual() const override { return true; }
    Vec2 anchor_min() const { return anchor_min_; }
    Vec2 anchor_max() const { return anchor_max_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchored_position() const { return anchored_position_; }
    Vec2 size_delta() const { return size_delta_; }
    // Each setter that changes something tells the engine's Redraw (and the layouts).
    void set_anchors(Vec2 min, Vec2 max);
    void set_pivot(Vec2 v);
    void set_anchored_position(Vec2 v);
    void set_size_delta(Vec2 v);

    // Edges relative to the anchors: lower-left and upper-right.
    Vec2 offset_min() const { return anchored_position_ - size_delta_ * pivot_; }
    Vec2 offset_max() const { return anchored_position_ + size_delta_ * (Vec2(1) - pivot_); }
    void set_offset_min(Vec2 v);
    void set_offset_max(Vec2 v);

    // The rectangle in the object's own space (the pivot at the origin). It depends on
    // the rectangles up to the root, so it is kept until this one, one above it or the
    // parent changes (size_changed).
    Rect rect() const;
    // The size of this rectangle, or of one it depends on, changed: kept rectangles at and
    // under it are worked out again, and the screen and the layouts hear of it.
    void size_changed();
    Vec2 size() const { return rect().size(); }
    // Sets the size keeping the anchors (changes the size delta).
    void set_size(Vec2 size);
    // The pivot's place in the parent's space.
    Vec2 pivot_reference() const;
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void world_corners(Vec3 out[4]) const;
    // The bounding box of the world corners, in world units (screen pixels under a canvas).
    Rect world_rect() const;

    // Convenience for layout code: anchor and pivot at the same normalized point.
    void place(Vec2 anchor, Vec2 position, Vec2 size) {
        set_anchors(anchor, anchor);
        set_pivot(anchor);
        set_anchored_position(position);
        set_size_delta(size);
    }
    // Stretch over the parent with insets (left, bottom, right, top).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        anchor_min_ = {0, 0};
        anchor_max_ = {1, 1};
        pivot_ = {0.5f, 0.5f};
        set_offset_min({left, bottom});
        set_offset_max({-right, -top});
    }

    RectTransform() = default;
    RectTransform(const RectTransform& other) : ComponentT<RectTransform>(other), anchor_min_(other.anchor_min_),
        anchor_max_(other.anchor_max_), pivot_(other.pivot_), anchored_position_(other.anchored_position_),
        size_delta_(other.size_delta_) {}

private:
    void forget_rects();
    void moved();
    Vec2 parent_size() const;
    Vec2 anchor_min_{0.5f, 0.5f};
    Vec2 anchor_max_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchored_position_{0, 0};
    Vec2 size_delta_{100, 100};
    mutable bool cached_valid_ = false;
    mutable Rect cached_;
};

}  // namespace tl
