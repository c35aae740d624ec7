/*
 * Moves a content rectangle inside a view by changing its anchored position. The drag handlers
 * place it straight from the pointer, while late_update measures its speed during a drag and
 * afterwards lets it glide or spring back. Both use edge_offset, which compares the two rectangles
 * in the view's space, to find how far a position lies outside the edges. previous_content_
 * carries the position from one update to the next for the speed measurement.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tl {

namespace {

// Past an edge the content follows the pointer less and less: the damped overshoot
// approaches one viewport size however far the pointer goes.
float damped_overshoot(float overshoot, float view_size) {
    if (view_size <= 0) return 0;
    // With a view of 100, an overshoot of 100 shows as about 35 and one of 1000 as about 85.
    const float damped = view_size * (1.0f - 1.0f / (std::abs(overshoot) * 0.55f / view_size + 1.0f));
    return overshoot < 0 ? -damped : damped;
}

// A critically damped spring toward `target` that settles in about `time` seconds.
float spring_toward(float current, float target, float& speed, float time, float dt) {
    // The floor keeps omega finite when the time is zero.
    time = std::max(time, 1e-4f);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    return target + (change + temp) * decay;
}

}  // namespace

RectTransform* ScrollRect::view_rect() const {
    if (RectTransform* v = viewport.get()) return v;
    return object().rect();
}

// Both boxes are left untouched when false is returned, so callers must check the result before
// reading them.
bool ScrollRect::bounds(Rect& content_box, Rect& view_box) const {
    RectTransform* view = view_rect();
    RectTransform* c = content.get();
    if (!view || !c) return false;
    view_box = view->rect();
    Vec3 corners[4];
    c->world_corners(corners);
    const Mat4 to_local = glm::inverse(view->object().world_matrix());
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec3& w : corners) {
        const Vec2 p(to_local * Vec4(w, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    content_box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// The delta is a move still to be made, so a position can be tested before it is set. Content
// spanning 0 to 300 in a view of 0 to 100, moved by +20, would start at 20 and gives an offset of
// -20. Axes that are switched off give zero.
Vec2 ScrollRect::edge_offset(Vec2 delta) const {
    Rect c, v;
    Vec2 offset(0);
    if (!bounds(c, v)) return offset;
    const bool enabled_axis[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabled_axis[a]) continue;
        const float cmin = c.min()[a] + delta[a], cmax = c.max()[a] + delta[a];
        const float vmin = v.min()[a], vmax = v.max()[a];
        // Content smaller than the view lies at the start edge: left, or top.
        if (c.size()[a] < v.size()[a]) {
            offset[a] = a == 0 ? vmin - cmin : vmax - cmax;
        } else if (cmin > vmin) {
            offset[a] = vmin - cmin;
        } else if (cmax < vmax) {
            offset[a] = vmax - cmax;
        }
    }
    return offset;
}

Vec2 ScrollRect::to_view(Vec2 screen) const {
    RectTransform* view = view_rect();
    if (!view) return screen;
    return Vec2(view->object().inverse_transform_point(Vec3(screen, 0)));
}

void ScrollRect::set_content_position(Vec2 position) {
    if (RectTransform* c = content.get()) c->set_anchored_position(position);
}

uint32_t ScrollRect::pointer_events() const {
    // Down, Up and Click are left out, so they pass on to other handlers while this one takes the
    // drag.
    return PointerEventType::PotentialDrag | PointerEventType::BeginDrag | PointerEventType::Drag |
           PointerEventType::EndDrag;
}

void ScrollRect::on_begin_drag(PointerEvent& e) {
    // Without content dragging_ stays unset, and on_drag then ignores the rest of the gesture.
    if (!content) return;
    dragging_ = true;
    velocity_ = {0, 0};
    // From the press, so the content keeps up with the finger through the drag threshold.
    drag_start_pointer_ = to_view(e.press_position);
    drag_start_content_ = content->anchored_position();
}

void ScrollRect::on_drag(PointerEvent& e) {
    if (!dragging_ || !content) return;
    const Vec2 current = content->anchored_position();
    // Worked out from the start of the drag rather than added up frame by frame, so the damping
    // applied in one event does not build up in the next.
    Vec2 position = drag_start_content_ + (to_view(e.position) - drag_start_pointer_);
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // The boxes reflect the content where it is now, so the planned move is passed as a difference
    // from there.
    const Vec2 offset = edge_offset(position - current);
    // This puts the content exactly on the edge; the damped part is then given back. For a pull
    // 100 past the left edge of a 100 wide view the offset is -100, and the content ends about 35
    // past the edge.
    position += offset;
    Rect c, v;
    if (elastic && bounds(c, v)) {
        if (offset.x != 0) position.x -= damped_overshoot(offset.x, v.w);
        if (offset.y != 0) position.y -= damped_overshoot(offset.y, v.h);
    }
    set_content_position(position);
}

void ScrollRect::late_update() {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float dt = object().engine().time().unscaled_delta_time;
    if (dt <= 0) return;
    Vec2 position = c->anchored_position();
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    if (!dragging_) {
        const Vec2 offset = edge_offset({0, 0});
        for (int a = 0; a < 2; ++a) {
            if (elastic && offset[a] != 0) {
                float speed = velocity_[a];
                // The spring starts with the glide's speed, so content that runs past an edge
                // slows and turns back without a jolt.
                position[a] = spring_toward(position[a], position[a] + offset[a], speed, elasticity, dt);
                if (std::abs(speed) < 1) speed = 0;
                velocity_[a] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second, however many frames that took.
                velocity_[a] *= std::pow(deceleration_rate, dt);
                if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        // With hard edges the planned position is pulled back inside before it is set, so a glide
        // stops at the edge.
        if (!elastic) position += edge_offset(position - c->anchored_position());
        if (position != c->anchored_position()) set_content_position(position);
    } else if (inertia) {
        const Vec2 measured = (position - previous_content_) / dt;
        // Blends in the new speed to smooth out uneven frames: at dt 0.02 it moves a fifth of the
        // way. The cap at 1 prevents overshooting on frames longer than a tenth of a second.
        velocity_ += (measured - velocity_) * std::min(dt * 10.0f, 1.0f);
    }
    previous_content_ = c->anchored_position();
}

void ScrollRect::on_disable() {
    // The router does not deliver to a disabled component, so EndDrag would not arrive to clear
    // this.
    dragging_ = false;
    velocity_ = {0, 0};
}

float ScrollRect::normalized(int axis) const {
    Rect c, v;
    if (!bounds(c, v)) return 0;
    const float hidden = c.size()[axis] - v.size()[axis];
    if (hidden <= 0) return v.min()[axis] > c.min()[axis] ? 1.0f : 0.0f;
    // With content 300 and view 100, 200 is hidden; content starting 50 before the view's edge
    // reads 50 / 200 = 0.25.
    return (v.min()[axis] - c.min()[axis]) / hidden;
}

void ScrollRect::set_normalized(int axis, float value) {
    Rect c, v;
    RectTransform* content_rect = content.get();
    if (!content_rect || !bounds(c, v)) return;
    const float hidden = c.size()[axis] - v.size()[axis];
    if (hidden <= 0) return;
    // The inverse of normalized: 0.25 with 200 hidden puts the content's start 50 before the
    // view's. The value is not clamped here.
    const float target_min = v.min()[axis] - value * hidden;
    Vec2 p = content_rect->anchored_position();
    p[axis] += target_min - c.min()[axis];
    content_rect->set_anchored_position(p);
    // Keeps late_update from taking this jump for finger movement if a drag is in progress.
    previous_content_ = p;
}

float ScrollRect::horizontal_normalized_position() const { return normalized(0); }
float ScrollRect::vertical_normalized_position() const { return normalized(1); }
void ScrollRect::set_horizontal_normalized_position(float value) { set_normalized(0, value); }
void ScrollRect::set_vertical_normalized_position(float value) { set_normalized(1, value); }

void ScrollRect::dump_fields(nlohmann::json& out) const {
    out["horizontalNormalizedPosition"] = horizontal_normalized_position();
    out["verticalNormalizedPosition"] = vertical_normalized_position();
    out["horizontal"] = horizontal;
    out["vertical"] = vertical;
    out["scrollEnabled"] = enabled();
}

}  // namespace tl
