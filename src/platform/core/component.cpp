/*
 * Switches components on and off and reports their state. set_enabled stores the flag first, then
 * calls on_enable or on_disable only for a created component on a live, active object.
 * enable_sent_ keeps those calls paired, and is set before the call so that a nested switch sees
 * the new state.
 */
#include "platform/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tl {

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && visual()) object_->structure_changed();
    if (!object_ || !object_->live() || !created_ || destroyed_ || !object_->active_in_hierarchy()) return;
    if (enabled && !enable_sent_) {
        enable_sent_ = true;
        on_enable();
    } else if (!enabled && enable_sent_) {
        enable_sent_ = false;
        on_disable();
    }
}

Engine& Component::engine() const { return object().engine(); }

void Component::changed_in_view() const {
    if (id() && object_->live() && object_->active_in_hierarchy()) object_->engine().redraw().view3d();
}

bool Component::active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ && object_->active_in_hierarchy();
}

std::string Component::type_name() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces and template arguments: "tl::Image" reads "Image".
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // Template arguments had to go first, or this could find a "::" inside them:
    // "tl::Box<tl::Card>" would read "Card>".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace tl
