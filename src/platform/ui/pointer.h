#pragma once
// Pointer events as the UI delivers them. The pointer router finds the topmost pointer
// target under the pointer and hands each event to the nearest component, from that
// object up through its parents, that takes events of that kind (see PointerHandler).
#include <cstdint>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tl {

class Object;

enum class PointerEventType : uint32_t {
    Enter = 1u << 0,
    Exit = 1u << 1,
    Down = 1u << 2,
    Up = 1u << 3,
    Click = 1u << 4,
    PotentialDrag = 1u << 5,  // at the press, to whatever would take a drag
    BeginDrag = 1u << 6,
    Drag = 1u << 7,
    EndDrag = 1u << 8,
};
constexpr uint32_t operator|(PointerEventType a, PointerEventType b) {
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}
constexpr uint32_t operator|(uint32_t a, PointerEventType b) { return a | static_cast<uint32_t>(b); }
constexpr bool has_event(uint32_t mask, PointerEventType t) { return (mask & static_cast<uint32_t>(t)) != 0; }

struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    Vec2 position{0, 0};        // screen pixels, lower-left origin (UI world units)
    Vec2 press_position{0, 0};  // where the pointer went down
    Vec2 delta{0, 0};           // movement since the previous event of this press
    Ref<Object> hit;            // the topmost pointer target under the pointer, if any
    Ref<Object> target;         // the object whose component receives the event
    bool dragging = false;
};

// Implemented by components (alongside tl::Component) that take pointer events. A
// handler names the kinds it takes; events of other kinds pass on to handlers further up.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual uint32_t pointer_events() const = 0;

    virtual void on_pointer_enter(PointerEvent&) {}
    virtual void on_pointer_exit(PointerEvent&) {}
    virtual void on_pointer_down(PointerEvent&) {}
    virtual void on_pointer_up(PointerEvent&) {}
    virtual void on_pointer_click(PointerEvent&) {}
    virtual void on_potential_drag(PointerEvent&) {}
    virtual void on_begin_drag(PointerEvent&) {}
    virtual void on_drag(PointerEvent&) {}
    virtual void on_end_drag(PointerEvent&) {}
};

}  // namespace tl
