#pragma once
// Value animations: the game's only way to animate a value over time and to wait.
//
// The Tweens service keeps every running animation in a pool of records and steps them
// all once a frame, after the components' update (frame step 7, see core/engine.h), by the
// frame's scaled time (or the real time, for animations flagged unscaled). A Tween is a
// small generational handle to one record, passed by value: once its animation has
// finished or been stopped the handle reads as inactive and every operation on it does
// nothing, even after the record has been reused for another animation.
//
// Rules of a frame:
//   - animations step, and their callbacks run, in the order the animations were started;
//   - an animation started before the tween phase (in an update, say) takes its first step
//     in the same frame; one started inside another animation's callback, in the next one;
//   - the start value is read at the first step after the delay; a zero-length animation
//     completes at that step;
//   - stopping or starting animations inside any callback is safe.
//
// Animations started by the helpers on an object are bound to it: they stop, without
// completing, when the object is destroyed. Other animations live until they end; bind
// any whose callbacks touch a scene object to that object (Tween::bind), so that they go
// with it, scene loads included.
//
// The starters live in tween.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/service.h"
#include "platform/tween/curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/small_function.h"

namespace tl {

class Object;
class Tweens;

// What a loop does when it starts again.
enum class Loop : uint8_t {
    Restart,  // jumps back to the start value
    Yoyo,     // plays back to the start value, easing reversed, then forward again
};

// A handle to one animation; it carries its engine, and reads as inactive once the
// animation is over or the engine is gone.
class Tween {
public:
    Tween() = default;
    Tween(const Tween& other) : link_(other.link_), index_(other.index_), generation_(other.generation_) {
        detail::hold(link_);
    }
    Tween& operator=(const Tween& other) {
        detail::hold(other.link_);
        detail::release(link_);
        link_ = other.link_;
        index_ = other.index_;
        generation_ = other.generation_;
        return *this;
    }
    ~Tween() { detail::release(link_); }

    // Waiting for its delay or running.
    bool active() const;
    // Stops where it stands; the completion does not run.
    void kill();
    // Jumps to the final value and runs the step and completion callbacks before it
    // returns. Endless loops end with the current loop's end value.
    void complete();

    // Setup, usually chained right after the start; each returns the same handle.
    Tween& ease(Ease ease);
    Tween& ease(const AnimationCurve& curve);  // the curve maps progress 0..1 to eased progress
    Tween& delay(float seconds);               // before the first step only
    // count = number of plays (1 = once, -1 = endless).
    Tween& loops(int count, Loop type = Loop::Restart);
    // Steps by real time, ignoring the game's time scale.
    Tween& unscaled(bool on = true);
    // Shows the eased progress in `count` even steps (rounded to the nearest): between two
    // steps the value stays put, so a sleeping window is woken only when the next is due.
    Tween& steps(int count);
    // For an endless loop driven by its setter or update: on = it has nothing to do until the
    // next input (a follow loop that has caught up), so it keeps no window awake.
    Tween& idle(bool on);
    // Stops with the object (and with Tweens::kill_target on it).
    Tween& bind(Object& target);

    // Callbacks. Setting one again replaces it, though not from inside itself.
    // Every step, after the value is set.
    template <class F>
    Tween& on_update(F&& fn);
    // At the end of every loop (the last one included).
    template <class F>
    Tween& on_step_complete(F&& fn);
    // Once, after the last loop (or complete()); never after kill().
    template <class F>
    Tween& on_complete(F&& fn);

    bool operator==(const Tween&) const = default;

private:
    friend class Tweens;
    Tween(detail::EngineLink* link, uint32_t index, uint32_t generation)
        : link_(link), index_(index), generation_(generation) {
        detail::hold(link_);
    }
    // The value-animation service of the handle's engine, or null.
    Tweens* service() const;
    detail::EngineLink* link_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0: no animation
};

namespace detail {

enum class TweenKind : uint8_t { Float, Int, Vec2, Vec3, Color, Quat, Euler, EulerAdd, Jump, Shake, Text };
enum class TweenState : uint8_t { Free, Waiting, Running, Done };

namespace tween_flag {
inline constexpr uint8_t kYoyo = 1;
inline constexpr uint8_t kUnscaled = 2;
inline constexpr uint8_t kCurve = 4;
inline constexpr uint8_t kUpdate = 8;
inline constexpr uint8_t kStepComplete = 16;
inline constexpr uint8_t kComplete = 32;
inline constexpr uint8_t kStepped = 64;
inline constexpr uint8_t kIdle = 128;
}  // namespace tween_flag

inline constexpr size_t kSetterBytes = 32;
inline constexpr size_t kCallbackBytes = 48;

// What every step reads: timing, the values and the setter. Kept apart from the
// callbacks so that stepping a big set touches as little memory as possible.
struct TweenHot {
    double elapsed = 0;  // seconds into the current loop; minus the delay left while waiting
    float duration = 0;
    int32_t loops = 1;      // plays in total, -1 = endless
    int32_t completed = 0;  // plays finished
    uint32_t generation = 0;
    TweenKind kind = TweenKind::Float;
    Ease ease = kDefaultEase;
    TweenState state = TweenState::Free;
    uint8_t flags = 0;
    // Start and end value and extra parameters; the layout depends on the kind.
    float from[4]{};
    float to[4]{};
    float extra[4]{};
    float inv_duration = 0;  // 1 / duration, 0 for zero-length animations
    SmallFunction<void(const void*), kSetterBytes> setter;  // takes a pointer to the kind's value type
};

struct TweenCold {
    SmallFunction<void(void*), kSetterBytes> getter;  // writes the start value; empty when preset
    SmallFunction<void(), kCallbackBytes> on_update;
    SmallFunction<void(), kCallbackBytes> on_step_complete;
    SmallFunction<void(), kCallbackBytes> on_complete;
    AnimationCurve curve;
    std::string text;
    int steps = 0;  // shown steps of the eased progress (kStepped)
    SlotId target;
    uint32_t target_prev = 0;
    uint32_t target_next = 0;
};

}  // namespace detail

class Tweens : public Service {
public:
    Tweens();
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The service of the engine this thread runs (see Engine::current), or null: where
    // the starters put new animations.
    static Tweens* current();
    static Tweens& require();

    void post_update() override;
    void object_destroying(Object& object) override;
    // A finite animation that sets a value keeps frames coming; timers only need one
    // when they are due.
    void rest(Rest& rest) const override;

    // One step of every animation: scaled_dt seconds, or unscaled_dt for unscaled ones.
    void step(float scaled_dt, float unscaled_dt);

    // Stops every animation of the game; with complete, completes them instead.
    void kill_all(bool complete = false);
    // Stops every animation bound to target; with complete, completes them. Returns how many.
    int kill_target(const Object& target, bool complete = false);

    // Animations waiting for their delay or running.
    size_t active_count() const { return live_; }
    // Records in the pool, in use or free.
    size_t pool_size() const { return chunks_.size() * kChunk; }

    // For the starters: a fresh record, waiting, with the default ease.
    struct Started {
        Tween handle;
        detail::TweenHot& hot;
        detail::TweenCold& cold;
    };
    Started start(detail::TweenKind kind, float duration);

    // The live record behind a handle, or null.
    detail::TweenHot* hot(const Tween& t);
    detail::TweenCold* cold(const Tween& t);

    void kill(const Tween& t);
    void complete(const Tween& t);
    void bind(const Tween& t, const Object& target);

private:
    static constexpr uint32_t kChunk = 256;
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Chunk {
        detail::TweenHot hot[kChunk];
        detail::TweenCold cold[kChunk];
    };

    detail::TweenHot& hot_at(uint32_t i) { return chunks_[i / kChunk]->hot[i % kChunk]; }
    detail::TweenCold& cold_at(uint32_t i) { return chunks_[i / kChunk]->cold[i % kChunk]; }
    void grow();
    void advance(uint32_t i, double dt);
    void advance_edge(uint32_t i, double dt);
    void begin(uint32_t i);
    void apply(uint32_t i, float progress, bool backward);
    void finish_now(uint32_t i);
    void retire(uint32_t i);
    void release(uint32_t i);
    void link(uint32_t i, SlotId target);
    void unlink(uint32_t i);

    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;         // records in start order; retired ones leave at the next step
    std::vector<uint32_t> target_heads_;  // by object slot index: the newest bound record
    size_t live_ = 0;
    bool stepping_ = false;
    uint32_t generation_ = 1;  // of the next record started
};

// ----- inline parts of the handle -----------------------------------------------------

template <class F>
Tween& Tween::on_update(F&& fn) {
    if (Tweens* s = service())
        if (detail::TweenHot* h = s->hot(*this)) {
            s->cold(*this)->on_update.emplace(std::forward<F>(fn));
            h->flags |= detail::tween_flag::kUpdate;
        }
    return *this;
}

template <class F>
Tween& Tween::on_step_complete(F&& fn) {
    if (Tweens* s = service())
        if (detail::TweenHot* h = s->hot(*this)) {
            s->cold(*this)->on_step_complete.emplace(std::forward<F>(fn));
            h->flags |= detail::tween_flag::kStepComplete;
        }
    return *this;
}

template <class F>
Tween& Tween::on_complete(F&& fn) {
    if (Tweens* s = service())
        if (detail::TweenHot* h = s->hot(*this)) {
            s->cold(*this)->on_complete.emplace(std::forward<F>(fn));
            h->flags |= detail::tween_flag::kComplete;
        }
    return *this;
}

}  // namespace tl
