#pragma once
// Starting value animations. Everything here returns a Tween handle for chaining setup:
//
//   movement = tl::move_to(card, slot.position(), 0.5f).on_complete([this] { land(); });
//   spin = tl::rotate_local_to(ball, {360, 0, 0}, 1.0f, tl::Rotate::AddLocal).loops(-1);
//   tl::delay(0.2f, [this] { open_popup(); }).bind(object());
//
// Values: float, int (rounded to the nearest, halves away from zero), Vec2, Vec3, Color
// (each channel), Quat (slerp), Euler rotations (see Rotate), jump arcs, rotation shakes
// and typed rich text. The generic forms take a getter, read once when the animation
// starts (after its delay), and a setter called at every step; the value type is the
// getter's. The object helpers are built on them and are bound to their object.
#include <bit>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/math.h"
#include "platform/tween/rich_text.h"
#include "platform/tween/tweens.h"

namespace tl {

class Object;
class RectTransform;

// How an Euler rotation travels to its end angles.
enum class Rotate : uint8_t {
    Fast,       // the short way to the end orientation
    Beyond360,  // every angle runs from its start to its end, whole turns included
    AddLocal,   // the angles are added to the start, about the object's own axes
};

namespace detail {

template <class T>
struct TweenValue;  // the kind that animates a T, and how it is stored
template <>
struct TweenValue<float> {
    static constexpr TweenKind kind = TweenKind::Float;
    static void store(float* d, float v) { d[0] = v; }
};
template <>
struct TweenValue<int> {
    static constexpr TweenKind kind = TweenKind::Int;
    static void store(float* d, int v) { d[0] = std::bit_cast<float>(v); }
};
template <>
struct TweenValue<Vec2> {
    static constexpr TweenKind kind = TweenKind::Vec2;
    static void store(float* d, Vec2 v) { d[0] = v.x, d[1] = v.y; }
};
template <>
struct TweenValue<Vec3> {
    static constexpr TweenKind kind = TweenKind::Vec3;
    static void store(float* d, Vec3 v) { d[0] = v.x, d[1] = v.y, d[2] = v.z; }
};
template <>
struct TweenValue<Color> {
    static constexpr TweenKind kind = TweenKind::Color;
    static void store(float* d, const Color& c) { d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a; }
};
template <>
struct TweenValue<Quat> {
    static constexpr TweenKind kind = TweenKind::Quat;
    static void store(float* d, const Quat& q) { d[0] = q.w, d[1] = q.x, d[2] = q.y, d[3] = q.z; }
};

template <class Get>
using GetterValue = std::decay_t<std::invoke_result_t<Get&>>;

template <class T, class Get, class Set>
Tweens::Started start_with(TweenKind kind, Get&& get, Set&& set, float duration) {
    Tweens::Started s = Tweens::require().start(kind, duration);
    s.cold.getter.emplace([get = std::forward<Get>(get)](void* out) mutable { *static_cast<T*>(out) = get(); });
    s.hot.setter.emplace([set = std::forward<Set>(set)](const void* v) mutable { set(*static_cast<const T*>(v)); });
    return s;
}

Tweens::Started start_euler(Vec3 end, float duration, Rotate mode);
Tweens::Started start_jump(Vec3 end, float power, int jumps, float duration);
Tweens::Started start_shake(float duration, Vec3 strength, int vibrato, float randomness, bool fade_out);
Tweens::Started start_text(std::string_view text, float duration);

}  // namespace detail

// ----- generic forms ------------------------------------------------------------------

// Animates from get() to end; set(value) at every step.
template <class Get, class Set>
Tween to(Get&& get, Set&& set, std::type_identity_t<detail::GetterValue<Get>> end, float duration) {
    using T = detail::GetterValue<Get>;
    Tweens::Started s = detail::start_with<T>(detail::TweenValue<T>::kind, std::forward<Get>(get),
                                              std::forward<Set>(set), duration);
    detail::TweenValue<T>::store(s.hot.to, end);
    return s.handle;
}

// Animates a value from start to end; set(value) at every step. The type is start's:
// animate(0, 10, ...) counts integers, animate(0.0f, 10.0f, ...) runs a float.
template <class T, class Set>
Tween animate(T start, std::type_identity_t<T> end, float duration, Set&& set) {
    Tweens::Started s = Tweens::require().start(detail::TweenValue<T>::kind, duration);
    detail::TweenValue<T>::store(s.hot.from, start);
    detail::TweenValue<T>::store(s.hot.to, end);
    s.hot.setter.emplace([set = std::forward<Set>(set)](const void* v) mutable { set(*static_cast<const T*>(v)); });
    return s.handle;
}

// A timer: a throw-away number from 0 to 1 over `seconds` whose completion calls fn.
// Stopping it cancels the call.
template <class F>
Tween delay(float seconds, F&& fn) {
    Tweens::Started s = Tweens::require().start(detail::TweenKind::Float, seconds);
    s.hot.to[0] = 1.0f;
    return s.handle.on_complete(std::forward<F>(fn));
}

// A rotation (get and set a Quat) to Euler angles in degrees.
template <class Get, class Set>
Tween to_euler(Get&& get, Set&& set, Vec3 end_degrees, float duration, Rotate mode = Rotate::Fast) {
    static_assert(std::is_same_v<detail::GetterValue<Get>, Quat>, "an Euler rotation reads and writes a Quat");
    Tweens::Started s = detail::start_euler(end_degrees, duration, mode);
    s.cold.getter.emplace([get = std::forward<Get>(get)](void* out) mutable { *static_cast<Quat*>(out) = get(); });
    s.hot.setter.emplace([set = std::forward<Set>(set)](const void* v) mutable { set(*static_cast<const Quat*>(v)); });
    return s.handle;
}

// A jump (get and set a Vec3) to end: x and z eased, y an eased line plus `jumps` arcs
// of height `power` (negative powers dip).
template <class Get, class Set>
Tween to_jump(Get&& get, Set&& set, Vec3 end, float power, int jumps, float duration) {
    static_assert(std::is_same_v<detail::GetterValue<Get>, Vec3>, "a jump reads and writes a Vec3");
    Tweens::Started s = detail::start_jump(end, power, jumps, duration);
    s.cold.getter.emplace([get = std::forward<Get>(get)](void* out) mutable { *static_cast<Vec3*>(out) = get(); });
    s.hot.setter.emplace([set = std::forward<Set>(set)](const void* v) mutable { set(*static_cast<const Vec3*>(v)); });
    return s.handle;
}

// A rotation shake (get and set a Quat) around the start orientation, which it returns
// to at the end. strength: the largest swing per axis, in degrees; vibrato: swings per
// second; randomness: how far, in degrees (0..180), each swing may turn away from the
// first one's axis (0 swings back and forth along one axis); fade_out: swings shrink to
// nothing. The directions come from the engine's seeded random.
template <class Get, class Set>
Tween to_shake(Get&& get, Set&& set, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
               bool fade_out = true) {
    static_assert(std::is_same_v<detail::GetterValue<Get>, Quat>, "a rotation shake reads and writes a Quat");
    Tweens::Started s = detail::start_shake(duration, strength, vibrato, randomness, fade_out);
    s.cold.getter.emplace([get = std::forward<Get>(get)](void* out) mutable { *static_cast<Quat*>(out) = get(); });
    s.hot.setter.emplace([set = std::forward<Set>(set)](const void* v) mutable { set(*static_cast<const Quat*>(v)); });
    return s.handle;
}

// Types text out over `duration`: set(shown) with the visible prefix (rich-text tags kept
// whole, see rich_text.h) each time one more character shows, starting with the empty one.
template <class Set>
Tween type_text(Set&& set, std::string_view text, float duration) {
    Tweens::Started s = detail::start_text(text, duration);
    s.hot.setter.emplace(
        [set = std::forward<Set>(set)](const void* v) mutable { set(*static_cast<const std::string_view*>(v)); });
    return s.handle;
}

// ----- object helpers (bound to the object) --------------------------------------------

Tween move_to(Object& object, Vec3 world, float duration);
Tween move_local_to(Object& object, Vec3 local, float duration);
Tween jump_to(Object& object, Vec3 world, float power, int jumps, float duration);
Tween jump_local_to(Object& object, Vec3 local, float power, int jumps, float duration);
// Euler angles in degrees.
Tween rotate_to(Object& object, Vec3 world_degrees, float duration, Rotate mode = Rotate::Fast);
Tween rotate_local_to(Object& object, Vec3 local_degrees, float duration, Rotate mode = Rotate::Fast);
Tween rotate_to(Object& object, const Quat& world, float duration);
Tween rotate_local_to(Object& object, const Quat& local, float duration);
// Shakes the local rotation; see to_shake.
Tween shake_rotation(Object& object, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                     bool fade_out = true);
Tween shake_rotation(Object& object, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                     bool fade_out = true);
Tween scale_to(Object& object, Vec3 local_scale, float duration);
Tween scale_to(Object& object, float uniform_scale, float duration);
// The anchored position of a UI rectangle.
Tween anchor_to(RectTransform& rect, Vec2 anchored, float duration);

// Stops every animation bound to object (with complete: completes them). Returns how many.
int kill_tweens(const Object& object, bool complete = false);
// Stops every animation of the game (with complete: completes them).
void kill_all_tweens(bool complete = false);

}  // namespace tl
