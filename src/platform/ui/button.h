#pragma once
// A button: clicks (a press and a release over it) call its on_click callbacks while it
// is interactable. Its tint shows its state on the target graphic and everything below
// it: normal, pressed while held, greyed and faded while not interactable. A button that
// is not interactable still catches the press (nothing under it reacts), but never clicks.
//
// Callbacks are copied with the button when a template is cloned, so they must not hold
// raw pointers into the template; capture Ref<> handles, or derive from the button.
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/pointer.h"

namespace tl {

class Button : public ComponentT<Button>, public PointerHandler {
public:
    bool visual() const override { return true; }
    bool interactable() const { return interactable_; }
    void set_interactable(bool on);

    Color normal_tint{1, 1, 1, 1};
    Color pressed_tint{0.8f, 0.8f, 0.8f, 1};
    Color disabled_tint{0.62f, 0.62f, 0.64f, 0.55f};
    // The tint the drawing multiplies into the button's graphics now.
    Color tint() const;
    bool pressed() const { return pressed_ && inside_; }

    void add_on_click(std::function<void()> callback) { on_click_.push_back(std::move(callback)); }
    // Calls the callbacks as a click does (only while interactable and active).
    void click();

    uint32_t pointer_events() const override;
    void on_pointer_enter(PointerEvent&) override { set_state(interactable_, pressed_, true); }
    void on_pointer_exit(PointerEvent&) override { set_state(interactable_, pressed_, false); }
    void on_pointer_down(PointerEvent&) override { set_state(interactable_, interactable_, true); }
    void on_pointer_up(PointerEvent&) override { set_state(interactable_, false, inside_); }
    void on_pointer_click(PointerEvent&) override { click(); }
    void on_disable() override { set_state(interactable_, false, inside_); }

    void dump_fields(nlohmann::json& out) const override;

private:
    // A change of state that changes the tint redraws everything under the button.
    void set_state(bool interactable, bool pressed, bool inside);
    std::vector<std::function<void()>> on_click_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool inside_ = false;
};

}  // namespace tl
