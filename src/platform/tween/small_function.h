#pragma once
// A callable kept inside its owner's memory. Value animations keep their setters and
// callbacks in pooled records; captures up to Size bytes live in the record itself, so
// starting an animation allocates nothing once the pool is warm (bigger captures fall
// back to the heap). Neither copyable nor movable: records construct them in place.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tl {

template <class Signature, size_t Size>
class SmallFunction;

template <class R, class... Args, size_t Size>
class SmallFunction<R(Args...), Size> {
public:
    SmallFunction() = default;
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { reset(); }

    template <class F>
    void emplace(F&& f) {
        using Fn = std::decay_t<F>;
        reset();
        if constexpr (fits<Fn>) {
            new (storage_) Fn(std::forward<F>(f));
            invoke_ = [](void* s, Args... args) -> R { return (*static_cast<Fn*>(s))(std::forward<Args>(args)...); };
            destroy_ = [](void* s) { static_cast<Fn*>(s)->~Fn(); };
        } else {
            *reinterpret_cast<Fn**>(storage_) = new Fn(std::forward<F>(f));
            invoke_ = [](void* s, Args... args) -> R { return (**static_cast<Fn**>(s))(std::forward<Args>(args)...); };
            destroy_ = [](void* s) { delete *static_cast<Fn**>(s); };
        }
    }

    void reset() {
        if (destroy_) destroy_(storage_);
        invoke_ = nullptr;
        destroy_ = nullptr;
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    R operator()(Args... args) { return invoke_(storage_, std::forward<Args>(args)...); }

    template <class Fn>
    static constexpr bool fits = sizeof(Fn) <= Size && alignof(Fn) <= alignof(std::max_align_t);

private:
    R (*invoke_)(void*, Args...) = nullptr;
    void (*destroy_)(void*) = nullptr;
    alignas(std::max_align_t) unsigned char storage_[Size];
};

}  // namespace tl
