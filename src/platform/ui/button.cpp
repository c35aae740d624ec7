/*
 * Folds pointer and interactable changes into one tint, requests a redraw only when that tint
 * differs, and runs the click callbacks.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tl {

void Button::set_state(bool interactable, bool pressed, bool inside) {
    const Color was = tint();
    interactable_ = interactable;
    pressed_ = pressed;
    inside_ = inside;
    const Color now = tint();
    if (id() && (was.r != now.r || was.g != now.g || was.b != now.b || was.a != now.a))
        engine().redraw().moved(object());
}

// Switching off also drops a held press, so switching back on mid-hold shows normal_tint.
void Button::set_interactable(bool on) { set_state(on, on && pressed_, inside_); }

Color Button::tint() const {
    if (!interactable_) return disabled_tint;
    // Dragging a held press off the button clears only inside_, so pressed_tint returns on
    // re-entry.
    return pressed() ? pressed_tint : normal_tint;
}

uint32_t Button::pointer_events() const {
    return PointerEventType::Enter | PointerEventType::Exit | PointerEventType::Down | PointerEventType::Up |
           PointerEventType::Click;
}

void Button::click() {
    if (!interactable_ || !active_and_enabled()) return;
    // A callback may add callbacks or destroy the button: work on a copy.
    const auto callbacks = on_click_;
    // The check above runs once, so a callback that switches the button off doesn't stop the rest.
    for (const auto& cb : callbacks)
        if (cb) cb();
}

void Button::dump_fields(nlohmann::json& out) const { out["interactable"] = interactable_; }

}  // namespace tl
