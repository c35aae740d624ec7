/*
 * Tracks a press through pointer events and derives the tint from it; a click runs the callbacks
 * only while the button is interactable, active and enabled.
 */
#include "platform/ui/button.h"

#include <nlohmann/json.hpp>

namespace tl {

void Button::set_interactable(bool on) {
    interactable_ = on;
    // Forgets a held press, so turning the button back on mid-hold shows the normal tint until the
    // next down.
    if (!on) pressed_ = false;
}

Color Button::tint() const {
    if (!interactable_) return disabled_tint;
    return pressed() ? pressed_tint : normal_tint;
}

uint32_t Button::pointer_events() const {
    return PointerEventType::Enter | PointerEventType::Exit | PointerEventType::Down | PointerEventType::Up |
           PointerEventType::Click;
}

void Button::on_pointer_down(PointerEvent&) {
    inside_ = true;
    pressed_ = interactable_;
}

void Button::click() {
    if (!interactable_ || !active_and_enabled()) return;
    // A callback may add callbacks or destroy the button: work on a copy.
    const auto callbacks = on_click_;
    for (const auto& cb : callbacks)
        if (cb) cb();
}

void Button::dump_fields(nlohmann::json& out) const { out["interactable"] = interactable_; }

}  // namespace tl
