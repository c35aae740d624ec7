#pragma once
// Generational handles. A Ref<T> names a scene object or a component by slot and
// generation; once the thing is destroyed the handle reads as empty, never dangles.
// Generations come from one process-wide counter, so a handle kept across engines
// (a test's static field, say) never matches a newer object either.
#include <cassert>
#include <cstdint>
#include <type_traits>

namespace tl {

class Object;
class Component;

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = no object
    bool operator==(const SlotId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

namespace detail {
Object* lookup_object(SlotId id);
Component* lookup_component(SlotId id);
SlotId object_id(const Object* o);
SlotId component_id(const Component* c);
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
        }
        note();
    }
    Ref(T& p) : Ref(&p) {}
    Ref(const Ref& o) : id_(o.id_) { note(); }
    Ref& operator=(const Ref& o) {
        id_ = o.id_;
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        id_ = {};
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}
    ~Ref() {
        if (detail::cloning) detail::note_ref_destroyed(&id_);
    }

    T* get() const {
        if (!id_) return nullptr;
        if constexpr (kIsObject) {
            return detail::lookup_object(id_);
        } else {
            return static_cast<T*>(detail::lookup_component(id_));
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
    void reset() { id_ = {}; }

    // The handle of another type, empty if the component is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    void note() {
        if (detail::cloning) detail::note_ref_created(&id_, kIsObject);
    }
    SlotId id_;
};

}  // namespace tl
