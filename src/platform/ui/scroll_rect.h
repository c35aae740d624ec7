#pragma once
// A scroll view: dragging moves the content object inside the viewport (the view's own
// rectangle unless another is given; give it a RectMask to clip). Released, the content
// glides on and slows down (inertia), and springs back when dragged past an edge
// (elastic edges; the overshoot while dragging is damped). Each direction can be switched
// off, also during a drag, and a disabled scroll view ignores the pointer.
//
// Normalized positions, 0..1: horizontal 0 shows the content's left edge, 1 its right
// edge; vertical 0 its bottom, 1 its top. Content no larger than the viewport reads 0.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/pointer.h"

namespace tl {

class ScrollRect : public ComponentT<ScrollRect>, public PointerHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    bool elastic = true;
    float elasticity = 0.1f;         // seconds to settle back inside the edges
    float deceleration_rate = 0.135f;  // velocity kept after one second of gliding

    float horizontal_normalized_position() const;
    float vertical_normalized_position() const;
    void set_horizontal_normalized_position(float value);
    void set_vertical_normalized_position(float value);
    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    uint32_t pointer_events() const override;
    void on_potential_drag(PointerEvent&) override { velocity_ = {0, 0}; }
    void on_begin_drag(PointerEvent& e) override;
    void on_drag(PointerEvent& e) override;
    void on_end_drag(PointerEvent&) override { dragging_ = false; }
    void late_update() override;
    void on_disable() override;
    void dump_fields(nlohmann::json& out) const override;

private:
    RectTransform* view_rect() const;
    // The content's and the viewport's rectangles in the viewport's space.
    bool bounds(Rect& content_box, Rect& view_box) const;
    // How far the content must move to lie inside the edges (zero when it does).
    Vec2 edge_offset(Vec2 delta) const;
    Vec2 to_view(Vec2 screen) const;
    void set_content_position(Vec2 position);
    void set_normalized(int axis, float value);
    float normalized(int axis) const;

    Vec2 velocity_{0, 0};
    Vec2 drag_start_pointer_{0, 0};
    Vec2 drag_start_content_{0, 0};
    Vec2 previous_content_{0, 0};
    bool dragging_ = false;
};

}  // namespace tl
