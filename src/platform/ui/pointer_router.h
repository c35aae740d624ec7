#pragma once
// Pointer routing: each frame, before the components' update, turns the primary pointer's
// state (from Input) into UI events. Hit testing looks at active, enabled graphics that
// are pointer targets, inside their clip rectangles and on the screen, and takes the
// topmost one (the last drawn); events go to the nearest handler of their kind from that
// object up.
//
//   press     Enter on the hovered chain, PotentialDrag to the drag handler, Down to the
//             nearest Down handler (or, lacking one, the nearest Click handler)
//   move      once the pointer has moved drag_threshold pixels from the press, BeginDrag
//             then Drag to the drag handler; if that is not the pressed handler, the
//             press is cancelled (Up, no click) so that scrolling a list never taps
//             the button it started on
//   release   Up to the pressed handler, Click if the nearest Click handler under the
//             pointer is the pressed one, EndDrag to a drag in progress
//
// A full-screen pointer target without handlers therefore swallows everything under it.
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/service.h"
#include "platform/ui/pointer.h"

namespace tl {

class Component;
class Graphic;
class Input;

class PointerRouter : public Service {
public:
    explicit PointerRouter(Engine& engine) : engine_(engine) {}

    // Pixels the pointer must move from the press before a drag starts.
    float drag_threshold = 12;

    // The topmost pointer target under a screen point (lower-left origin), or null.
    Graphic* raycast(Vec2 screen_point);
    // The nearest component at or above `from` that takes events of this kind.
    static Component* find_handler(Object* from, PointerEventType type);

    bool dragging() const { return dragging_; }
    Object* pressed_object() const;

    void pre_update() override;

private:
    void update_hover(Object* hit, PointerEvent& base);
    void press(Object* hit, PointerEvent& base);
    void move(Object* hit, PointerEvent& base);
    void release(Object* hit, PointerEvent& base);

    Engine& engine_;
    std::vector<Ref<Component>> hovered_;  // handlers of Enter/Exit the pointer is over
    Ref<Component> pressed_;
    Ref<Component> drag_;
    bool pressing_ = false;
    bool dragging_ = false;
    bool click_allowed_ = false;
    Vec2 press_position_{0, 0};
    Vec2 last_position_{0, 0};
    bool has_last_ = false;
};

}  // namespace tl
