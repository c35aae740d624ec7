#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle, as the engine runs it (see engine.h for the order inside a frame):
//   on_create   once, when the object is built, cloned or the component added, even if the
//               object is inactive; for a scene, after every object of it has been built
//   on_enable   whenever the component becomes enabled on an object active in the hierarchy
//   on_start    once, before the first update, the first time it is active and enabled;
//               always after the on_create of every object of its scene
//   update      every frame while active and enabled
//   late_update every frame, after every update and every value animation and clip
//   on_disable  whenever it stops being enabled and active (also before destruction)
//   on_destroy  once, when the object is really destroyed at the end of the frame
//   on_app_pause / on_app_focus / on_app_quit: application events, sent to components
//               of active objects
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/handle.h"

namespace tl {

class Engine;
class Object;

class Component {
public:
    virtual ~Component() = default;

    Object& object() const {
        assert(object_);
        return *object_;
    }
    // The engine of the object this component is on.
    Engine& engine() const;
    SlotId id() const { return id_; }

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool active_and_enabled() const;
    bool started() const { return started_; }

    // The class name shown in dumps ("Image", "Card").
    std::string type_name() const;

    virtual std::unique_ptr<Component> clone() const = 0;

    // Whether switching this component on or off, adding or removing it, changes what the
    // screen shows or where things stand (graphics, renderers, lights, layouts, ...).
    virtual bool visual() const { return false; }

    // Whether this component is of the class with the given key, or derives from it (see
    // component_cast). Classes made with ComponentT answer for themselves; a base class in
    // between (Graphic, say) takes part by overriding this and naming itself component_self.
    virtual bool is_type(const void* /*key*/) const { return false; }

protected:
    // Something this component shows in the 3D view changed (a setter's last step).
    void changed_in_view() const;
    Component() = default;
    // A copy is a fresh component: it belongs to no object until the engine attaches it.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

public:
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_app_pause(bool /*paused*/) {}
    virtual void on_app_focus(bool /*focused*/) {}
    virtual void on_app_quit() {}
    // A marked frame of a clip on this object names an operation ("TransitionAnimEvent").
    virtual void on_animation_event(const std::string& /*name*/) {}
    // Physics: a body entered or left a trigger volume on this object (or this object's
    // body entered another object's volume).
    virtual void on_trigger_enter(Object& /*other*/) {}
    virtual void on_trigger_exit(Object& /*other*/) {}
    // Extra members for this component's object in dump-tree ("text", "interactable", ...).
    virtual void dump_fields(nlohmann::json& /*out*/) const {}

private:
    friend class Engine;
    friend class Object;
    Object* object_ = nullptr;
    SlotId id_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enable_sent_ = false;  // on_enable has run without a matching on_disable
    bool destroyed_ = false;
};

// One address per component class: the key of its type.
template <class T>
inline constexpr char kComponentKey = 0;

// Base for concrete components: gives them cloning by copy and a cheap type test.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using component_self = Derived;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool is_type(const void* key) const override { return key == &kComponentKey<Derived> || Base::is_type(key); }
};

namespace detail {
template <class T, class = void>
struct Keyed : std::false_type {};
template <class T>
struct Keyed<T, std::void_t<typename T::component_self>> : std::is_same<typename T::component_self, T> {};
}  // namespace detail

// The component as a T, or null: a pointer comparison per class for keyed classes (those
// made with ComponentT), a dynamic cast for any other.
template <class T>
T* component_cast(Component* c) {
    if (!c) return nullptr;
    if constexpr (detail::Keyed<T>::value) {
        return c->is_type(&kComponentKey<T>) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace tl
