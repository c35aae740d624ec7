#pragma once
// Generational handles. A Ref<T> names a scene object or a component by slot and
// generation, and carries the engine it belongs to (as a world's ids carry their world):
// once the thing is destroyed, or its engine is gone, the handle reads as empty, never
// dangles. A handle is used on its engine's thread.
#include <cassert>
#include <cstdint>
#include <type_traits>

namespace tl {

class Engine;
class Object;
class Component;

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no object
    bool operator==(const SlotId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

namespace detail {
// The engine as its handles reach it: made with the engine, it lives on while handles
// name it, and reads null once the engine is gone.
struct EngineLink {
    Engine* engine = nullptr;
    uint32_t holders = 1;  // the engine, then every handle that names it
};
inline void hold(EngineLink* link) {
    if (link) ++link->holders;
}
// Out of line, so that the compiler does not follow two releases of one link into a
// delete it cannot see is the last.
void free_link(EngineLink* link);
inline void release(EngineLink* link) {
    if (link && --link->holders == 0) free_link(link);
}

Object* lookup_object(const Engine& engine, SlotId id);
Component* lookup_component(const Engine& engine, SlotId id);
SlotId object_id(const Object* o);
SlotId component_id(const Component* c);
// The link of the engine an object (or an attached component) belongs to.
EngineLink* link_of(const Object* o);
EngineLink* link_of(const Component* c);
// While an object tree is being cloned, every handle made inside the copied components
// is noted so that handles to the original tree can be pointed at the copy.
void note_ref_created(SlotId* slot, bool is_object);
void note_ref_destroyed(SlotId* slot);
extern thread_local bool cloning;
}  // namespace detail

template <class T>
class Ref {
    static constexpr bool kIsObject = std::is_same_v<std::remove_const_t<T>, Object>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            if constexpr (kIsObject) {
                id_ = detail::object_id(p);
            } else {
                id_ = detail::component_id(p);
            }
            if (id_) {
                link_ = detail::link_of(p);
                detail::hold(link_);
            }
        }
        note();
    }
    Ref(T& p) : Ref(&p) {}
    Ref(const Ref& o) : link_(o.link_), id_(o.id_) {
        detail::hold(link_);
        note();
    }
    Ref& operator=(const Ref& o) {
        detail::hold(o.link_);
        detail::release(link_);
        link_ = o.link_;
        id_ = o.id_;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    ~Ref() {
        detail::release(link_);
        if (detail::cloning) detail::note_ref_destroyed(&id_);
    }

    T* get() const {
        if (!id_ || !link_ || !link_->engine) return nullptr;
        if constexpr (kIsObject) {
            return detail::lookup_object(*link_->engine, id_);
        } else {
            return static_cast<T*>(detail::lookup_component(*link_->engine, id_));
        }
    }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    SlotId id() const { return id_; }
    void reset() {
        detail::release(link_);
        link_ = nullptr;
        id_ = {};
    }

    // The handle of another type, empty if the component is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    void note() {
        if (detail::cloning) detail::note_ref_created(&id_, kIsObject);
    }
    detail::EngineLink* link_ = nullptr;
    SlotId id_;
};

}  // namespace tl
