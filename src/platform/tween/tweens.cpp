/*
 * Runs value animations from a pool of records, each split into a hot part for stepping and a cold
 * part for rarer data. start() takes a free record and appends it to order_; step() walks order_,
 * moves live records forward in scaled or unscaled time and hands the eased value to the setter. A
 * record goes from Waiting to Running to Done to Free: retire() cuts off its handles at once,
 * while release() destroys its callbacks later, from step(). Handles hold an index and a
 * generation, and their calls do nothing once these stop matching. Bound records are also chained
 * per object slot, and rest() reports from the same records when something is next due.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/tween/rich_text.h"

namespace tl {

using detail::TweenCold;
using detail::TweenHot;
using detail::TweenKind;
using detail::TweenState;
namespace flag = detail::tween_flag;

// A step reads the first record part only; keep it to two cache lines.
static_assert(sizeof(TweenHot) <= 128);

namespace {

// Loop ends within this much of a frame boundary count as reached: frames of 1/60 s
// summed in floating point land a hair either side of round durations.
constexpr double kTimeEpsilon = 1e-6;

void set_flag(TweenHot& h, uint8_t bit, bool on) {
    h.flags = on ? static_cast<uint8_t>(h.flags | bit) : static_cast<uint8_t>(h.flags & ~bit);
}

Vec2 load2(const float* v) { return {v[0], v[1]}; }
Vec3 load3(const float* v) { return {v[0], v[1], v[2]}; }
// Quaternions are stored as w, x, y, z; this, store() below and TweenValue<Quat> have to agree on
// the order.
Quat load_quat(const float* v) { return Quat(v[0], v[1], v[2], v[3]); }
void store(float* d, Vec2 v) { d[0] = v.x, d[1] = v.y; }
void store(float* d, Vec3 v) { d[0] = v.x, d[1] = v.y, d[2] = v.z; }
void store(float* d, const Quat& q) { d[0] = q.w, d[1] = q.x, d[2] = q.y, d[3] = q.z; }
void store(float* d, const Color& c) { d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = c.a; }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// ----- shakes -------------------------------------------------------------------------
// A shake visits n points: the start, n - 1 offsets, and the start again. Each offset is
// the shake's base direction, flipped every other point and tilted away from it by up to
// `randomness` degrees, so randomness 0 shakes back and forth along one axis. Every point
// is a pure function of the shake's seed and its number: no storage, any time can be shown.

uint64_t mix64(uint64_t x) {
    // The addition keeps an input of 0 from mapping to 0. Each later operation is reversible, so
    // different inputs give different results.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A small generator whose whole sequence follows from its starting state, so building it again
// with the same state replays the same numbers.
struct Draws {
    uint64_t state;
    float next() {  // uniform in [0, 1)
        state = mix64(state);
        // Keeps the top 24 bits, which a float holds exactly; the largest result is (2^24 - 1) /
        // 2^24, so it cannot round up to 1.
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    }
    Vec3 unit() {
        // A uniform height and a uniform angle spread points evenly over the sphere. The max()
        // below stops rounding from giving sqrt a negative argument.
        const float z = next() * 2.0f - 1.0f;
        const float phi = next() * 2.0f * std::numbers::pi_v<float>;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }
};

Vec3 shake_offset(uint32_t seed, int k, int n, Vec3 base, Vec3 strength, float randomness, bool fade) {
    // Both ends have no offset, so the shake starts and finishes at the start rotation.
    if (k <= 0 || k >= n) return Vec3(0);
    // The seed fills the high half and k the low half. The base direction uses k = 0, which has
    // already returned above, so no point shares its starting state.
    Draws d{mix64((static_cast<uint64_t>(seed) << 32) | static_cast<uint32_t>(k))};
    Vec3 dir = base;
    if (randomness > 0) {
        const float angle = glm::radians(randomness * d.next());
        Vec3 axis = glm::cross(base, d.unit());
        const float len = glm::length(axis);
        // If the random vector is nearly parallel to base, the cross product is too short to
        // normalize. The fallback crosses base with a coordinate axis that it is not close to.
        axis = len > 1e-4f ? axis / len : glm::normalize(glm::cross(base, std::abs(base.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0)));
        dir = glm::angleAxis(angle, axis) * base;
    }
    const float sign = (k % 2 == 1) ? 1.0f : -1.0f;
    // With n = 4 and fading, points 1, 2 and 3 get factors 3/4, -2/4 and 1/4.
    const float amplitude = fade ? static_cast<float>(n - k) / static_cast<float>(n) : 1.0f;
    return dir * strength * (sign * amplitude);
}

Quat shake_rotation_at(const TweenHot& h, float e) {
    // For a shake, extra holds the number of segments, the seed's bits, the randomness and the
    // fade switch, and h.to holds the strength rather than an end value.
    const int n = static_cast<int>(h.extra[0]);
    const uint32_t seed = std::bit_cast<uint32_t>(h.extra[1]);
    const float randomness = h.extra[2];
    const bool fade = h.extra[3] != 0;
    const Vec3 strength = load3(h.to);
    const Vec3 base = Draws{mix64(static_cast<uint64_t>(seed) << 32)}.unit();
    // An authored curve may leave 0..1, so progress is clamped before it selects a segment.
    const float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(n);
    // At e = 1, s equals n; the min() keeps the last segment, where u = 1 lands on the zero offset
    // of point n.
    const int k = std::min(static_cast<int>(s), n - 1);
    const float u = s - static_cast<float>(k);
    // Sine in-out within a segment: the shake slows at each turning point.
    const float blend = 0.5f - 0.5f * std::cos(u * std::numbers::pi_v<float>);
    // Neighbouring segments compute the point they share from the same seed and number, so the
    // motion has no jump between them.
    const Vec3 a = shake_offset(seed, k, n, base, strength, randomness, fade);
    const Vec3 b = shake_offset(seed, k + 1, n, base, strength, randomness, fade);
    // Multiplying on the right applies the offset about the start orientation's own axes.
    return load_quat(h.from) * quat_from_euler(a + (b - a) * blend);
}

// A jump: x and z follow the eased progress, y an eased line plus `jumps` parabolic arcs
// of height `power`.
Vec3 jump_at(const TweenHot& h, float e) {
    const Vec3 a = load3(h.from), b = load3(h.to);
    Vec3 p = a + (b - a) * e;
    // Outside the open range, as with an overshooting curve, only the straight line counts.
    // extra[0] is the power and extra[1] the number of jumps: with power 2, 2 jumps and e = 0.25,
    // s and u are 0.5 and y gains 2 * 4 * 0.5 * 0.5 = 2.
    if (e > 0.0f && e < 1.0f) {
        const float s = e * h.extra[1];
        const float u = s - std::floor(s);
        p.y += h.extra[0] * 4.0f * u * (1.0f - u);
    }
    return p;
}

}  // namespace

// ----- the handle ---------------------------------------------------------------------

Tweens* Tween::service() const { return link_ && link_->engine ? link_->engine->find_system<Tweens>() : nullptr; }

// False for a retired record too, since retire() clears the generation that hot() compares.
bool Tween::active() const {
    Tweens* s = service();
    return s && s->hot(*this);
}

void Tween::kill() {
    if (Tweens* s = service()) s->kill(*this);
}

void Tween::complete() {
    if (Tweens* s = service()) s->complete(*this);
}

// The later of the two ease() calls wins: this one clears kCurve, and a curve left in the record
// is then not read.
Tween& Tween::ease(Ease ease) {
    if (Tweens* s = service())
        if (TweenHot* h = s->hot(*this)) {
            h->ease = ease;
            h->flags &= static_cast<uint8_t>(~flag::kCurve);
        }
    return *this;
}

Tween& Tween::ease(const AnimationCurve& curve) {
    if (Tweens* s = service())
        if (TweenHot* h = s->hot(*this)) {
            s->cold(*this)->curve = curve;  // assigning keeps the record's key storage
            h->flags |= flag::kCurve;
        }
    return *this;
}

// The delay is kept as negative elapsed time: delay(0.2f) sets -0.2, and the animation begins when
// stepping brings it to zero. Once it is running the call has no effect.
Tween& Tween::delay(float seconds) {
    if (Tweens* s = service())
        if (TweenHot* h = s->hot(*this); h && h->state == TweenState::Waiting) h->elapsed = -std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::loops(int count, Loop type) {
    if (Tweens* s = service())
        if (TweenHot* h = s->hot(*this)) {
            // Any negative count is stored as -1, endless; 0 becomes 1.
            h->loops = count < 0 ? -1 : std::max(1, count);
            set_flag(*h, flag::kYoyo, type == Loop::Yoyo);
        }
    return *this;
}

Tween& Tween::steps(int count) {
    if (Tweens* s = service())
        if (TweenHot* h = s->hot(*this)) {
            // The flag is set only for a count of at least 1, because apply() divides by it. Zero
            // or less turns stepping off.
            s->cold(*this)->steps = std::max(0, count);
            set_flag(*h, flag::kStepped, count > 0);
        }
    return *this;
}

// Stepping ignores this flag; it changes what rest() reports for an animation with a setter or
// update callback.
Tween& Tween::idle(bool on) {
    if (Tweens* s = service())
        if (TweenHot* h = s->hot(*this)) set_flag(*h, flag::kIdle, on);
    return *this;
}

Tween& Tween::unscaled(bool on) {
    if (Tweens* s = service())
        if (TweenHot* h = s->hot(*this)) set_flag(*h, flag::kUnscaled, on);
    return *this;
}

// Replaces an earlier binding, as a record is in at most one object's chain.
Tween& Tween::bind(Object& target) {
    if (Tweens* s = service()) s->bind(*this, target);
    return *this;
}

// ----- the service --------------------------------------------------------------------

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

Tweens* Tweens::current() {
    Engine* e = Engine::current();
    return e ? e->find_system<Tweens>() : nullptr;
}

Tweens& Tweens::require() {
    Tweens* s = current();
    assert(s && "no value-animation service is running");
    return *s;
}

void Tweens::post_update() {
    const Time& t = engine().time();
    step(t.delta_time, t.unscaled_delta_time);
}

// Stops without completing, so no callback runs on behalf of an object that is going away.
void Tweens::object_destroying(Object& object) { kill_target(object, false); }

// The gate for handle access. Generation 0 marks an empty handle, and a reused record has a new
// generation: a handle with generation 7 gets null once its record was started again as 12.
TweenHot* Tweens::hot(const Tween& t) {
    if (t.generation_ == 0 || t.index_ >= pool_size()) return nullptr;
    TweenHot& h = hot_at(t.index_);
    return h.generation == t.generation_ ? &h : nullptr;
}

TweenCold* Tweens::cold(const Tween& t) { return hot(t) ? &cold_at(t.index_) : nullptr; }

// Chunks are held by pointer, so adding one leaves existing records where they are. Code that
// keeps a record reference across a callback depends on this, since the callback may start
// animations and grow the pool.
void Tweens::grow() {
    const uint32_t first = static_cast<uint32_t>(pool_size());
    chunks_.push_back(std::make_unique<Chunk>());
    // Room for every record, so that handing records back never allocates.
    free_.reserve(pool_size());
    for (uint32_t i = kChunk; i-- > 0;) free_.push_back(first + i);  // lowest index on top
}

// Resets timing, flags and binding, but leaves from, to and extra for the caller or begin() to
// fill. Callbacks were already cleared by release().
Tweens::Started Tweens::start(TweenKind kind, float duration) {
    if (free_.empty()) grow();
    const uint32_t i = free_.back();
    free_.pop_back();
    TweenHot& h = hot_at(i);
    TweenCold& c = cold_at(i);
    h.elapsed = 0;
    h.duration = std::max(0.0f, duration);
    // Zero avoids a division by zero; advance_edge() handles such animations without using it.
    h.inv_duration = h.duration > 0 ? 1.0f / h.duration : 0.0f;
    h.loops = 1;
    h.completed = 0;
    h.generation = generation_++;
    // Skips 0 on wrap-around, because 0 means a dead record or an empty handle.
    if (generation_ == 0) generation_ = 1;
    h.kind = kind;
    h.ease = kDefaultEase;
    h.state = TweenState::Waiting;
    h.flags = 0;
    c.steps = 0;
    c.target = {};
    c.target_prev = c.target_next = kNone;
    order_.push_back(i);
    ++live_;
    return {Tween(engine().link(), i, h.generation), h, c};
}

// Puts the record at the front of the slot's doubly linked chain, so a chain runs from the latest
// bound to the earliest. The head table grows on demand, with kNone for slots that have no chain.
void Tweens::link(uint32_t i, SlotId target) {
    TweenCold& c = cold_at(i);
    if (target.index >= target_heads_.size()) target_heads_.resize(target.index + 1, kNone);
    c.target = target;
    c.target_prev = kNone;
    c.target_next = target_heads_[target.index];
    if (c.target_next != kNone) cold_at(c.target_next).target_prev = i;
    target_heads_[target.index] = i;
}

void Tweens::unlink(uint32_t i) {
    TweenCold& c = cold_at(i);
    if (!c.target) return;
    // Without a predecessor the record is the chain's head, so the head entry moves on instead.
    if (c.target_prev != kNone) {
        cold_at(c.target_prev).target_next = c.target_next;
    } else {
        target_heads_[c.target.index] = c.target_next;
    }
    if (c.target_next != kNone) cold_at(c.target_next).target_prev = c.target_prev;
    c.target = {};
    c.target_prev = c.target_next = kNone;
}

void Tweens::bind(const Tween& t, const Object& target) {
    if (!hot(t)) return;
    // Must come before link(), which overwrites the chain fields; the old neighbours would
    // otherwise still point at this record.
    unlink(t.index_);
    link(t.index_, target.id());
}

// The record stops counting as live; its callbacks stay until release(), because one of
// them may be the code that is running right now.
void Tweens::retire(uint32_t i) {
    TweenHot& h = hot_at(i);
    h.state = TweenState::Done;
    // Makes hot() reject existing handles at once, and lets a caller that saved the generation
    // notice that a callback stopped the animation.
    h.generation = 0;
    unlink(i);
    --live_;
}

// step() calls this after advance() has returned, so the callables are not destroyed from inside
// their own call.
void Tweens::release(uint32_t i) {
    TweenHot& h = hot_at(i);
    TweenCold& c = cold_at(i);
    h.setter.reset();
    c.getter.reset();
    c.on_update.reset();
    c.on_step_complete.reset();
    c.on_complete.reset();
    c.text.clear();
    h.state = TweenState::Free;
    free_.push_back(i);
}

// Sets no value and runs no callback. The record stays in order_ as Done until step() releases it.
void Tweens::kill(const Tween& t) {
    if (hot(t)) retire(t.index_);
}

// Reads the start value once, when the delay is over. The getter writes through a void pointer, so
// the type declared for each kind has to match the one the getter was built with.
void Tweens::begin(uint32_t i) {
    TweenHot& h = hot_at(i);
    TweenCold& c = cold_at(i);
    if (!c.getter) return;  // the start value was given
    switch (h.kind) {
        case TweenKind::Float: c.getter(&h.from[0]); break;
        case TweenKind::Int: {
            int v = 0;
            c.getter(&v);
            // Stores the integer's bits, not its value, because a float cannot hold 16777217
            // exactly. apply() casts them back.
            h.from[0] = std::bit_cast<float>(v);
            break;
        }
        case TweenKind::Vec2: {
            Vec2 v;
            c.getter(&v);
            store(h.from, v);
            break;
        }
        case TweenKind::Vec3:
        case TweenKind::Jump: {
            Vec3 v;
            c.getter(&v);
            store(h.from, v);
            break;
        }
        case TweenKind::Color: {
            Color v;
            c.getter(&v);
            store(h.from, v);
            break;
        }
        case TweenKind::Quat:
        case TweenKind::EulerAdd:
        case TweenKind::Shake: {
            Quat q;
            c.getter(&q);
            store(h.from, q);
            break;
        }
        case TweenKind::Euler: {
            Quat q;
            c.getter(&q);
            // Keeps the start as angles so that apply() blends angles: 0 to 360 makes a full turn,
            // where a blend of orientations would see no difference.
            store(h.from, euler_from_quat(q));
            break;
        }
        case TweenKind::Text: break;
    }
}

void Tweens::apply(uint32_t i, float progress, bool backward) {
    TweenHot& h = hot_at(i);
    // Reversed before easing, so a yoyo loop retraces the same path: a quarter of the way back
    // shows the eased value of 0.75.
    const float p = backward ? 1.0f - progress : progress;
    float e = (h.flags & flag::kCurve) ? cold_at(i).curve.evaluate(p) : evaluate(h.ease, p);
    if (h.flags & flag::kStepped) {
        const auto steps = static_cast<float>(cold_at(i).steps);
        // Snaps to the nearest step: with 4 steps, e = 0.3 gives round(1.2) / 4 = 0.25.
        e = std::round(e * steps) / steps;
    }
    // The setter receives an address and casts it to its own type, so each case must pass exactly
    // the type of its kind. A delay() timer has no setter.
    auto set = [&h](const auto& value) {
        if (h.setter) h.setter(&value);
    };
    switch (h.kind) {
        case TweenKind::Float: set(lerp(h.from[0], h.to[0], e)); break;
        // Computed in double, where the difference of two ints cannot overflow: 0 to 10 at e =
        // 0.25 gives 2.5, shown as 3.
        case TweenKind::Int: {
            // Rounded to the nearest integer, halves away from zero.
            const double a = std::bit_cast<int>(h.from[0]), b = std::bit_cast<int>(h.to[0]);
            set(static_cast<int>(std::lround(a + (b - a) * static_cast<double>(e))));
            break;
        }
        case TweenKind::Vec2: set(load2(h.from) + (load2(h.to) - load2(h.from)) * e); break;
        case TweenKind::Vec3: set(load3(h.from) + (load3(h.to) - load3(h.from)) * e); break;
        case TweenKind::Color:
            set(Color(lerp(h.from[0], h.to[0], e), lerp(h.from[1], h.to[1], e), lerp(h.from[2], h.to[2], e),
                      lerp(h.from[3], h.to[3], e)));
            break;
        case TweenKind::Quat: set(glm::slerp(load_quat(h.from), load_quat(h.to), e)); break;
        case TweenKind::Euler: set(quat_from_euler(load3(h.from) + (load3(h.to) - load3(h.from)) * e)); break;
        // h.to is an offset here, scaled as angles, so 360 degrees runs through a whole turn about
        // the start's own axes.
        case TweenKind::EulerAdd: set(load_quat(h.from) * quat_from_euler(load3(h.to) * e)); break;
        case TweenKind::Jump: set(jump_at(h, e)); break;
        case TweenKind::Shake: set(shake_rotation_at(h, e)); break;
        case TweenKind::Text: {
            const TweenCold& c = cold_at(i);
            const int total = static_cast<int>(h.extra[0]);
            // extra[0] is the number of visible characters and extra[1] the count last shown. With
            // 10 characters, e = 0.26 shows 3; the clamp covers curves that overshoot.
            const int shown = std::clamp(static_cast<int>(std::lround(static_cast<float>(total) * e)), 0, total);
            // The label is only rewritten when a letter appears.
            if (static_cast<float>(shown) != h.extra[1]) {
                h.extra[1] = static_cast<float>(shown);
                set(visible_prefix(c.text, shown));
            }
            break;
        }
    }
}

// Most steps land inside the current loop: no start, no loop end, no completion.
inline void Tweens::advance(uint32_t i, double dt) {
    TweenHot& h = hot_at(i);
    const double elapsed = h.elapsed + dt;
    // h.elapsed is still unchanged here, so advance_edge() can add the same dt without counting it
    // twice.
    if (h.state != TweenState::Running || elapsed + kTimeEpsilon >= h.duration) {
        advance_edge(i, dt);
        return;
    }
    h.elapsed = elapsed;
    const float progress = static_cast<float>(elapsed) * h.inv_duration;
    // Yoyo loops alternate: after 0 completed loops it runs forward, after 1 backward.
    const bool backward = (h.flags & flag::kYoyo) && (h.completed % 2 == 1);
    // The plain float case repeats what apply() would do, without its kind switch; the two must
    // stay in agreement.
    if (h.kind == TweenKind::Float && !(h.flags & (flag::kCurve | flag::kStepped))) {
        const float v = lerp(h.from[0], h.to[0], evaluate(h.ease, backward ? 1.0f - progress : progress));
        if (h.setter) h.setter(&v);
    } else {
        apply(i, progress, backward);
    }
    if (h.flags & flag::kUpdate) cold_at(i).on_update();
}

// A step that starts the animation, ends a loop or finishes it.
void Tweens::advance_edge(uint32_t i, double dt) {
    TweenHot& h = hot_at(i);
    // The getter, update and step callbacks may stop this animation, which changes the generation;
    // the checks after them then end the step.
    const uint32_t gen = h.generation;
    h.elapsed += dt;
    if (h.state == TweenState::Waiting) {
        // Still in the delay; the time just added is kept for the next step.
        if (h.elapsed < -kTimeEpsilon) return;
        h.elapsed = std::max(0.0, h.elapsed);  // what is left of the step after the delay
        h.state = TweenState::Running;
        begin(i);
        if (h.generation != gen) return;
    }

    int steps = 0;  // loops that ended in this step
    bool finished = false;
    // With no duration the loop below could not use up time, so finite loops all end in this step
    // and an endless animation ends one loop per step. With loops(3) and none completed, steps is
    // 3.
    if (h.duration <= 0) {
        steps = h.loops < 0 ? 1 : h.loops - h.completed;
        h.completed += steps;
        finished = h.loops >= 0;
        h.elapsed = 0;
    } else {
        // A long step can end several loops: with duration 0.1 and endless looping, 0.25 s ends
        // two and leaves 0.05.
        while (h.elapsed + kTimeEpsilon >= h.duration) {
            ++h.completed;
            ++steps;
            if (h.loops >= 0 && h.completed >= h.loops) {
                finished = true;
                break;
            }
            // The epsilon can end a loop slightly early, which would leave a tiny negative time.
            h.elapsed = std::max(0.0, h.elapsed - h.duration);
        }
    }

    float progress = 1.0f;
    // On finishing, the direction comes from the loop that just ended: a yoyo of 2 loops ends in
    // loop 1, backward, and so rests on its start value.
    int loop = h.completed - 1;  // the loop whose end was reached
    if (!finished && h.duration > 0) {
        progress = static_cast<float>(h.elapsed) * h.inv_duration;
        loop = h.completed;
    }
    // One value is set per step; ends of loops passed within the step are not shown separately.
    apply(i, progress, (h.flags & flag::kYoyo) && (loop % 2 == 1));

    TweenCold& c = cold_at(i);
    if (h.flags & flag::kUpdate) {
        c.on_update();
        if (h.generation != gen) return;
    }
    if (h.flags & flag::kStepComplete) {
        // Runs once for each loop that ended, until a callback stops the animation.
        for (int k = 0; k < steps; ++k) {
            c.on_step_complete();
            if (h.generation != gen) return;
        }
    }
    if (finished) {
        // Retired first, so the handle is already inactive inside on_complete and stopping it
        // there does nothing. The flags and the callable survive until release().
        retire(i);
        if (h.flags & flag::kComplete) c.on_complete();
    }
}

void Tweens::complete(const Tween& t) {
    TweenHot* h = hot(t);
    if (!h) return;
    const uint32_t gen = h->generation;
    // Skips any remaining delay, but the start value must still be read: a yoyo may end on it, and
    // relative kinds build on it.
    if (h->state == TweenState::Waiting) {
        h->state = TweenState::Running;
        begin(t.index_);
        if (h->generation != gen) return;
    }
    finish_now(t.index_);
}

void Tweens::finish_now(uint32_t i) {
    TweenHot& h = hot_at(i);
    TweenCold& c = cold_at(i);
    // Finite loops end where the last loop ends; endless ones where the current one does.
    const int loop = h.loops >= 0 ? h.loops - 1 : h.completed;
    // Retiring before the callbacks makes a nested complete() or kill() on the same handle a
    // no-op, so this cannot recurse.
    retire(i);
    apply(i, 1.0f, (h.flags & flag::kYoyo) && (loop % 2 == 1));
    if (h.flags & flag::kUpdate) c.on_update();
    // Called once, however many loops were skipped.
    if (h.flags & flag::kStepComplete) c.on_step_complete();
    if (h.flags & flag::kComplete) c.on_complete();
}

void Tweens::step(float scaled_dt, float unscaled_dt) {
    // A nested step would compact order_ while the outer one is still walking it.
    assert(!stepping_ && "value animations stepped from inside a callback");
    stepping_ = true;
    // Only the records present now step; those started by callbacks wait for the next frame.
    const size_t n = order_.size();
    // Surviving entries are moved down in place; kept never passes k, so no unread entry is
    // overwritten. With records 4, 7, 9 and 7 done, the front becomes 4, 9.
    size_t kept = 0;
    for (size_t k = 0; k < n; ++k) {
        // Read by position each time, because a callback that starts an animation may make order_
        // reallocate.
        const uint32_t i = order_[k];
        TweenHot& h = hot_at(i);
        if (h.state == TweenState::Waiting || h.state == TweenState::Running)
            advance(i, (h.flags & flag::kUnscaled) ? unscaled_dt : scaled_dt);
        // Tested after advancing, so it catches records that were stopped earlier and those that
        // finished just now. One stopped after its own turn waits for the next step.
        if (h.state == TweenState::Done) {
            release(i);
        } else {
            order_[kept++] = i;
        }
    }
    // Removes only the gap between kept and n; entries that callbacks appended after n slide down
    // and remain.
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(kept), order_.begin() + static_cast<std::ptrdiff_t>(n));
    stepping_ = false;
}

namespace {

// Seconds of the animation's own time until its shown step changes, or until the loop ends
// if it does not change before then. Every ease is monotone, so a bisection finds it.
double next_step_in(const TweenHot& h, int count) {
    const auto steps = static_cast<float>(count);
    const bool backward = (h.flags & flag::kYoyo) && (h.completed % 2 == 1);
    // Mirrors the stepped formula in apply(); if they differed, the reported time would not match
    // the visible change. Curves are left to the caller to exclude, as they need not be monotone.
    auto shown = [&h, backward, steps](double t) {
        const float progress = static_cast<float>(t) * h.inv_duration;
        const float e = evaluate(h.ease, backward ? 1.0f - progress : progress);
        return std::round(e * steps);
    };
    const double end = h.duration;
    const float now = shown(h.elapsed);
    if (shown(end) == now) return end - h.elapsed;
    double lo = h.elapsed, hi = end;  // shown(lo) == now, shown(hi) != now
    // Halving a one-second range gets below 1e-7 after 24 rounds; the cap of 48 bounds the work
    // for very long ones.
    for (int k = 0; k < 48 && hi - lo > 1e-7; ++k) {
        const double mid = 0.5 * (lo + hi);
        (shown(mid) == now ? lo : hi) = mid;
    }
    return hi - h.elapsed + 1e-5;  // just past the change, so the frame that wakes shows it
}

}  // namespace

// Walks the records without changing them and reports due times, converted from animation time to
// unscaled seconds, plus whether something is looping or busy.
void Tweens::rest(Rest& rest) const {
    const float scale = engine().time().time_scale;
    for (const uint32_t i : order_) {
        const TweenHot& h = chunks_[i / kChunk]->hot[i % kChunk];
        const bool unscaled = (h.flags & flag::kUnscaled) != 0;
        if (!unscaled && scale <= 0) continue;  // frozen game time: nothing comes due
        // At a time scale of 0.5, 0.2 s of animation time takes 0.4 s.
        const double per_second = unscaled ? 1.0 : static_cast<double>(scale);
        if (h.state == TweenState::Waiting) {
            // Elapsed is negative during a delay, so its negation is the time left.
            rest.due_in(-h.elapsed / per_second);
        } else if (h.state == TweenState::Running) {
            // A stepped value stands still between changes, so only the next change matters. An
            // update callback runs on each step, and a curve breaks the bisection, so both take
            // the other branch.
            if ((h.flags & flag::kStepped) && !(h.flags & (flag::kUpdate | flag::kCurve))) {
                rest.due_in(next_step_in(h, chunks_[i / kChunk]->cold[i % kChunk].steps) / per_second);
            } else if (h.setter || (h.flags & flag::kUpdate)) {
                if (h.flags & flag::kIdle) {
                    // Caught up: the next input wakes the window, and its frame steps the loop.
                } else if (h.loops < 0) {
                    // The scan goes on, because a later finite animation may still set busy.
                    rest.looping = true;
                } else {
                    // A finite animation with visible work settles the result, so the remaining
                    // records are not examined.
                    rest.busy = true;
                    return;
                }
            }
            // The loop end matters for each running record that gets here, including timers
            // without a setter, whose completion falls on it.
            rest.due_in((h.duration - h.elapsed) / per_second);
        }
    }
}

void Tweens::kill_all(bool complete) {
    // Fixed before any callback runs, so animations that completions start are left alone.
    const size_t n = order_.size();
    for (size_t k = 0; k < n; ++k) {
        const uint32_t i = order_[k];
        TweenHot& h = hot_at(i);
        // Also passes over records that an earlier completion callback stopped.
        if (h.state != TweenState::Waiting && h.state != TweenState::Running) continue;
        if (complete) {
            // The parameter hides the member function of the same name, hence this->.
            this->complete(Tween(engine().link(), i, h.generation));
        } else {
            retire(i);
        }
    }
}

int Tweens::kill_target(const Object& target, bool complete) {
    const SlotId id = target.id();
    // No animation was ever bound to a slot this high.
    if (id.index >= target_heads_.size()) return 0;
    int count = 0;
    if (!complete) {
        for (uint32_t i = target_heads_[id.index]; i != kNone;) {
            // Read before retire(), which unlinks the record and resets its target_next.
            const uint32_t next = cold_at(i).target_next;
            // Chains are kept per slot index, so the whole id is compared before a record is
            // treated as this object's.
            if (cold_at(i).target == id) {
                retire(i);
                ++count;
            }
            i = next;
        }
        return count;
    }
    // Completions run callbacks that may start or stop animations on the same object:
    // complete the ones bound now, oldest first.
    std::vector<Tween> bound;
    for (uint32_t i = target_heads_[id.index]; i != kNone; i = cold_at(i).target_next)
        if (cold_at(i).target == id) bound.push_back(Tween(engine().link(), i, hot_at(i).generation));
    // Chains start with the latest binding, so walking the copy in reverse gives the oldest first.
    for (auto it = bound.rbegin(); it != bound.rend(); ++it) {
        // An earlier completion may have stopped this one; it is then not counted.
        if (!hot(*it)) continue;
        this->complete(*it);
        ++count;
    }
    return count;
}

}  // namespace tl
