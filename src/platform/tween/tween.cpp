/*
 * Fills pooled records for the kinds of animation that need extra numbers, and builds the
 * ready-made animations of objects and UI rectangles on the generic templates. A start function
 * takes a record, stores the end value and parameters as floats, and returns it so that the
 * template can add the callables. The object helpers capture a raw pointer and bind the tween to
 * the object, so that object_destroying() can stop it before the pointer goes stale. Starting
 * needs a running service; killing does not.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/rect_transform.h"

namespace tl {

namespace detail {

namespace {
void store3(float* d, Vec3 v) { d[0] = v.x, d[1] = v.y, d[2] = v.z; }
}  // namespace

// The mode picks the record kind, which fixes how apply() blends. Fast turns the angles into one
// orientation, so 370 degrees ends up as 10; the other modes keep the degrees and therefore whole
// turns.
Tweens::Started start_euler(Vec3 end, float duration, Rotate mode) {
    switch (mode) {
        case Rotate::Fast: {
            Tweens::Started s = Tweens::require().start(TweenKind::Quat, duration);
            TweenValue<Quat>::store(s.hot.to, quat_from_euler(end));
            return s;
        }
        case Rotate::Beyond360: {
            Tweens::Started s = Tweens::require().start(TweenKind::Euler, duration);
            store3(s.hot.to, end);
            return s;
        }
        case Rotate::AddLocal: break;
    }
    Tweens::Started s = Tweens::require().start(TweenKind::EulerAdd, duration);
    store3(s.hot.to, end);
    return s;
}

Tweens::Started start_jump(Vec3 end, float power, int jumps, float duration) {
    Tweens::Started s = Tweens::require().start(TweenKind::Jump, duration);
    store3(s.hot.to, end);
    s.hot.extra[0] = power;
    // At least one arc. jump_at() multiplies eased progress by this count and uses the fraction:
    // with 2 jumps, progress 0.25 gives 0.5, the top of the first arc, where y is raised by the
    // full power.
    s.hot.extra[1] = static_cast<float>(std::max(1, jumps));
    return s;
}

Tweens::Started start_shake(float duration, Vec3 strength, int vibrato, float randomness, bool fade_out) {
    // Drawn now, so the shake's directions follow the order shakes were started in.
    const uint32_t seed = engine().random().next_u32();
    Tweens::Started s = Tweens::require().start(TweenKind::Shake, duration);
    store3(s.hot.to, strength);
    // Number of segments in the whole shake: 10 per second over 0.5 s gives 5. The minimum of 2
    // leaves one swing between the two resting ends; with 1 there would be no movement.
    s.hot.extra[0] = static_cast<float>(std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration)));
    // The bits are kept as they are, since converting a large integer to float would round it and
    // alter the seed.
    s.hot.extra[1] = std::bit_cast<float>(seed);
    s.hot.extra[2] = std::clamp(randomness, 0.0f, 180.0f);
    s.hot.extra[3] = fade_out ? 1.0f : 0.0f;
    return s;
}

Tweens::Started start_text(std::string_view text, float duration) {
    Tweens::Started s = Tweens::require().start(TweenKind::Text, duration);
    s.cold.text.assign(text);  // keeps the record's buffer once it is big enough
    s.hot.extra[0] = static_cast<float>(visible_length(text));
    s.hot.extra[1] = -1.0f;  // nothing written yet: the first step clears the label
    return s;
}

}  // namespace detail

Tween move_to(Object& object, Vec3 world, float duration) {
    Object* o = &object;
    return to([o] { return o->position(); }, [o](const Vec3& v) { o->set_position(v); }, world, duration).bind(object);
}

Tween move_local_to(Object& object, Vec3 local, float duration) {
    Object* o = &object;
    return to([o] { return o->local_position(); }, [o](const Vec3& v) { o->set_local_position(v); }, local, duration)
        .bind(object);
}

Tween jump_to(Object& object, Vec3 world, float power, int jumps, float duration) {
    Object* o = &object;
    return to_jump([o] { return o->position(); }, [o](const Vec3& v) { o->set_position(v); }, world, power, jumps,
                   duration)
        .bind(object);
}

Tween jump_local_to(Object& object, Vec3 local, float power, int jumps, float duration) {
    Object* o = &object;
    return to_jump([o] { return o->local_position(); }, [o](const Vec3& v) { o->set_local_position(v); }, local, power,
                   jumps, duration)
        .bind(object);
}

Tween rotate_to(Object& object, Vec3 world_degrees, float duration, Rotate mode) {
    Object* o = &object;
    return to_euler([o] { return o->rotation(); }, [o](const Quat& q) { o->set_rotation(q); }, world_degrees, duration,
                    mode)
        .bind(object);
}

Tween rotate_local_to(Object& object, Vec3 local_degrees, float duration, Rotate mode) {
    Object* o = &object;
    return to_euler([o] { return o->local_rotation(); }, [o](const Quat& q) { o->set_local_rotation(q); },
                    local_degrees, duration, mode)
        .bind(object);
}

Tween rotate_to(Object& object, const Quat& world, float duration) {
    Object* o = &object;
    return to([o] { return o->rotation(); }, [o](const Quat& q) { o->set_rotation(q); }, world, duration).bind(object);
}

Tween rotate_local_to(Object& object, const Quat& local, float duration) {
    Object* o = &object;
    return to([o] { return o->local_rotation(); }, [o](const Quat& q) { o->set_local_rotation(q); }, local, duration)
        .bind(object);
}

Tween shake_rotation(Object& object, float duration, float strength, int vibrato, float randomness, bool fade_out) {
    return shake_rotation(object, duration, Vec3(strength), vibrato, randomness, fade_out);
}

// Each step writes the start orientation times a swing, so any other change made to the local
// rotation meanwhile is overwritten.
Tween shake_rotation(Object& object, float duration, Vec3 strength, int vibrato, float randomness, bool fade_out) {
    Object* o = &object;
    return to_shake([o] { return o->local_rotation(); }, [o](const Quat& q) { o->set_local_rotation(q); }, duration,
                    strength, vibrato, randomness, fade_out)
        .bind(object);
}

Tween scale_to(Object& object, Vec3 local_scale, float duration) {
    Object* o = &object;
    return to([o] { return o->local_scale(); }, [o](const Vec3& v) { o->set_local_scale(v); }, local_scale, duration)
        .bind(object);
}

Tween scale_to(Object& object, float uniform_scale, float duration) {
    return scale_to(object, Vec3(uniform_scale), duration);
}

// The setter holds the rectangle while the binding follows its object, so the rectangle must not
// go away before that object.
Tween anchor_to(RectTransform& rect, Vec2 anchored, float duration) {
    RectTransform* r = &rect;
    return to([r] { return r->anchored_position(); }, [r](const Vec2& v) { r->set_anchored_position(v); }, anchored,
              duration)
        .bind(rect.object());
}

// Uses current() instead of require(), so a call with no service returns 0 rather than asserting.
// Tweens that an earlier completion callback already ended are not counted.
int kill_tweens(const Object& object, bool complete) {
    Tweens* s = Tweens::current();
    return s ? s->kill_target(object, complete) : 0;
}

// With complete, callbacks may start new tweens; kill_all() covers only those present when it was
// called, so the new ones keep running.
void kill_all_tweens(bool complete) {
    if (Tweens* s = Tweens::current()) s->kill_all(complete);
}

}  // namespace tl
