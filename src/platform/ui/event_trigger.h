#pragma once
// Pointer events bound to callbacks, for objects whose reaction is set up by the scene
// rather than by a component of their own. It takes only the kinds of event it has
// callbacks for; the others pass on to handlers further up (a scroll view, say).
//
// Callbacks are copied with the object when a template is cloned: capture Ref<>
// handles, never raw pointers into the template.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace tl {

class EventTrigger : public ComponentT<EventTrigger>, public PointerHandler {
public:
    using Callback = std::function<void(PointerEvent&)>;
    void add(PointerEventType type, Callback callback) { entries_.emplace_back(type, std::move(callback)); }
    void clear() { entries_.clear(); }

    uint32_t pointer_events() const override {
        uint32_t mask = 0;
        for (const auto& [type, cb] : entries_) mask |= static_cast<uint32_t>(type);
        return mask;
    }
    void on_pointer_enter(PointerEvent& e) override { fire(e); }
    void on_pointer_exit(PointerEvent& e) override { fire(e); }
    void on_pointer_down(PointerEvent& e) override { fire(e); }
    void on_pointer_up(PointerEvent& e) override { fire(e); }
    void on_pointer_click(PointerEvent& e) override { fire(e); }
    void on_potential_drag(PointerEvent& e) override { fire(e); }
    void on_begin_drag(PointerEvent& e) override { fire(e); }
    void on_drag(PointerEvent& e) override { fire(e); }
    void on_end_drag(PointerEvent& e) override { fire(e); }

private:
    void fire(PointerEvent& e) {
        const auto entries = entries_;  // a callback may add or clear callbacks
        for (const auto& [type, cb] : entries)
            if (type == e.type && cb) cb(e);
    }
    std::vector<std::pair<PointerEventType, Callback>> entries_;
};

}  // namespace tl
