/*
 * Plays a shared, read-only controller on one object. Each layer keeps a LayerRun with its current
 * state, its time and, during a fade, the state it is leaving. advance moves every layer, gathers
 * the marked frames passed and follows at most one transition per layer, then poses the object and
 * only then delivers the events. Parameters are stored as doubles in the controller's order;
 * setters write them and transitions read them on the next advance. Binding to scene objects waits
 * until the first advance.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tl {

namespace {
// A long frame (a slow machine, a high time scale) still sends each marked frame it passes,
// up to this many loops of one state.
constexpr int kMaxLoopsPerStep = 8;
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { set_controller(std::move(controller)); }

// A copy takes over the playing state but not the bindings, which point into the other object's
// hierarchy; it binds to its own children on its first advance.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other),
      controller_(other.controller_),
      params_(other.params_),
      layers_(other.layers_),
      speed_(other.speed_),
      unscaled_time_(other.unscaled_time_) {}

void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Bindings are indexed by the controller's list, so they are worthless once it changes.
    bound_.clear();
    bound_ready_ = false;
    reset_runtime();
}

void Animator::reset_runtime() {
    params_.clear();
    layers_.clear();
    if (!controller_) return;
    // Triggers start unset whatever their default says.
    for (const auto& p : controller_->parameters()) params_.push_back(p.type == ParamType::Trigger ? 0.0 : p.default_value);
    for (const auto& l : controller_->layers()) {
        LayerRun run;
        // The first state in a layer is its entry state; -1 marks a layer with nothing to play,
        // which stepping and posing skip.
        run.state = l.states.empty() ? -1 : 0;
        run.weight = l.default_weight;
        layers_.push_back(run);
    }
}

void Animator::on_create() {
    auto* system = object().engine().find_system<AnimationSystem>();
    assert(system && "animation controllers need the animation service");
    if (system) system->add(*this);
}

void Animator::on_enable() {
    // Happens only after an earlier disable, so parameters set before the very first enable
    // survive it.
    if (needs_reset_) reset_runtime();
    needs_reset_ = false;
    was_enabled_ = true;
}

void Animator::on_disable() {
    if (was_enabled_) needs_reset_ = true;
}

// ----- playing --------------------------------------------------------------------------

void Animator::play(std::string_view state, int layer, float normalized_time) {
    const int s = controller_ ? controller_->state_index(layer, name_hash(state)) : -1;
    if (s < 0) {
        log("Animator on " + object().path() + ": no state \"" + std::string(state) + "\" on layer " +
            std::to_string(layer));
        return;
    }
    // Passes on the hash of the state found, so both overloads share one path.
    play(controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].hash, layer,
         normalized_time);
}

void Animator::play(int32_t state_hash, int layer, float normalized_time) {
    const int s = controller_ ? controller_->state_index(layer, state_hash) : -1;
    if (s < 0) {
        log("Animator on " + object().path() + ": no such state on layer " + std::to_string(layer));
        return;
    }
    start_state(layer, s, 0);
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // Must follow start_state, which sets the time to 0. A normalized 0.5 in a two-second clip
    // starts at 1 second.
    run.time = normalized_time * state_length(layer, s);
}

void Animator::cross_fade(std::string_view state, float seconds, int layer) {
    const int s = controller_ ? controller_->state_index(layer, name_hash(state)) : -1;
    if (s < 0) {
        log("Animator on " + object().path() + ": no state \"" + std::string(state) + "\" on layer " +
            std::to_string(layer));
        return;
    }
    // A fade of zero seconds or less switches at once.
    start_state(layer, s, seconds);
}

void Animator::start_state(int layer, int state, float fade_seconds) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    // Keeps the old state running beneath the new one. Only one outgoing state is held, so a fade
    // interrupted by another loses its first state and continues from the one it was fading to.
    if (fade_seconds > 0 && run.state >= 0) {
        run.from = run.state;
        run.from_time = run.time;
        run.fade = 0;
        run.fade_length = fade_seconds;
    } else {
        run.from = -1;
    }
    run.state = state;
    run.time = 0;
    // Makes the next step include its starting instant, so an event at time 0 is not missed.
    run.fresh = true;
}

// ----- parameters -----------------------------------------------------------------------

int Animator::param(int32_t id, ParamType expected) const {
    // An unknown id or wrong type asserts in debug builds. With asserts off, an unknown id gives
    // -1, which setters ignore and getters answer with false or 0.
    const int i = controller_ ? controller_->parameter_index(id) : -1;
    assert(i >= 0 && "unknown animation parameter");
    assert((i < 0 || controller_->parameters()[static_cast<size_t>(i)].type == expected) &&
           "animation parameter used as another type");
    (void)expected;
    return i;
}

void Animator::set_trigger(int32_t id) {
    // Stays set until a transition that tests it is taken, or reset_trigger clears it.
    if (int i = param(id, ParamType::Trigger); i >= 0) params_[static_cast<size_t>(i)] = 1;
}
void Animator::reset_trigger(int32_t id) {
    if (int i = param(id, ParamType::Trigger); i >= 0) params_[static_cast<size_t>(i)] = 0;
}
void Animator::set_bool(int32_t id, bool value) {
    if (int i = param(id, ParamType::Bool); i >= 0) params_[static_cast<size_t>(i)] = value ? 1 : 0;
}
bool Animator::get_bool(int32_t id) const {
    const int i = param(id, ParamType::Bool);
    return i >= 0 && params_[static_cast<size_t>(i)] != 0;
}
void Animator::set_integer(int32_t id, int value) {
    // A double holds every 32-bit int exactly, so one array can serve all parameter types.
    if (int i = param(id, ParamType::Int); i >= 0) params_[static_cast<size_t>(i)] = value;
}
int Animator::get_integer(int32_t id) const {
    const int i = param(id, ParamType::Int);
    return i >= 0 ? static_cast<int>(params_[static_cast<size_t>(i)]) : 0;
}
void Animator::set_float(int32_t id, float value) {
    if (int i = param(id, ParamType::Float); i >= 0) params_[static_cast<size_t>(i)] = value;
}
float Animator::get_float(int32_t id) const {
    const int i = param(id, ParamType::Float);
    return i >= 0 ? static_cast<float>(params_[static_cast<size_t>(i)]) : 0.0f;
}

void Animator::set_layer_weight(int layer, float weight) {
    // Layer 0 is the base and always counts fully, so its weight cannot be changed; bad indices
    // are ignored.
    if (layer <= 0 || layer >= layer_count()) return;
    layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::layer_weight(int layer) const {
    if (layer == 0) return 1;
    if (layer < 0 || layer >= layer_count()) return 0;
    return layers_[static_cast<size_t>(layer)].weight;
}

// ----- reading --------------------------------------------------------------------------

const std::string& Animator::current_state(int layer) const {
    // Gives the returned reference something lasting to point to when there is no state.
    static const std::string none;
    if (layer < 0 || layer >= layer_count() || layers_[static_cast<size_t>(layer)].state < 0) return none;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)].name;
}

bool Animator::is_in_state(std::string_view name, int layer) const { return current_state(layer) == name; }

float Animator::normalized_time(int layer) const {
    if (layer < 0 || layer >= layer_count()) return 0;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (run.state < 0) return 0;
    // Keeps growing past 1: three seconds into a two-second clip gives 1.5.
    return static_cast<float>(run.time / state_length(layer, run.state));
}

bool Animator::in_transition(int layer) const {
    return layer >= 0 && layer < layer_count() && layers_[static_cast<size_t>(layer)].from >= 0;
}

double Animator::state_length(int layer, int state) const {
    const AnimState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    // A state without a clip, or with an instant one, counts as one second long.
    return s.clip && s.clip->length > 0 ? s.clip->length : 1.0;
}

// ----- the step -------------------------------------------------------------------------

bool Animator::moving() const {
    if (!controller_ || speed_ == 0) return false;
    // Unbound or waiting for a reset means the object has yet to take its pose.
    if (!bound_ready_ || needs_reset_) return true;
    for (int l = 0; l < layer_count(); ++l) {
        const LayerRun& run = layers_[static_cast<size_t>(l)];
        if (run.state < 0) continue;
        const AnimState& state = controller_->layers()[static_cast<size_t>(l)].states[static_cast<size_t>(run.state)];
        // A fresh state, a fade or a looping clip always needs more steps; otherwise the state is
        // done once its length has passed.
        if (run.fresh || run.from >= 0 || (state.clip && state.clip->loop) || run.time < state_length(l, run.state))
            return true;
    }
    return false;
}

void Animator::advance(float dt) {
    if (!controller_) return;
    if (!bound_ready_) bind();
    const double step = static_cast<double>(dt) * speed_;
    std::vector<PendingEvent> events;
    for (int l = 0; l < layer_count(); ++l) step_layer(l, step, events);
    // Posed before events go out, so handlers see the object as it stands this frame.
    pose();
    if (events.empty()) return;
    // Sorts events from all layers by how far into the step they fell; stable, so ties keep layer
    // order.
    std::stable_sort(events.begin(), events.end(),
                     [](const PendingEvent& a, const PendingEvent& b) { return a.when < b.when; });
    // Index loop: an operation may add components to this object, or destroy some.
    Object& o = object();
    Engine& e = o.engine();
    for (const PendingEvent& ev : events) {
        for (size_t i = 0; i < o.components().size(); ++i) {
            Component* c = o.components()[i].get();
            // Skips a component that an earlier handler destroyed but that is still in the list.
            if (e.component_at(c->id()) == c) c->on_animation_event(ev.name);
        }
    }
}

void Animator::step_layer(int index, double dt, std::vector<PendingEvent>& events) {
    LayerRun& run = layers_[static_cast<size_t>(index)];
    if (run.state < 0) return;
    const AnimLayer& layer = controller_->layers()[static_cast<size_t>(index)];
    const AnimState& state = layer.states[static_cast<size_t>(run.state)];

    const double before = run.time;
    // Read before fresh is cleared. An event exactly at the start time counts on a state's first
    // step only; later steps had it as their end.
    const bool inclusive = run.fresh;
    run.time += dt * state.speed;
    run.fresh = false;
    if (run.from >= 0) {
        const AnimState& from = layer.states[static_cast<size_t>(run.from)];
        // The outgoing state plays on at its own speed while it fades.
        run.from_time += dt * from.speed;
        run.fade += static_cast<float>(dt);
        if (run.fade >= run.fade_length) run.from = -1;
    }
    // A layer blended out entirely sends no marked frames.
    if (index == 0 || run.weight > 0) collect_events(state, before, run.time, inclusive, events);

    const double length = state_length(index, run.state);
    // Progress in loops before and after this step, the unit exit times use.
    const double n0 = before / length, n1 = run.time / length;
    const bool looping = state.clip && state.clip->loop;
    for (const Transition& t : layer.transitions) {
        // A negative from means the transition may leave any state.
        if (t.from >= 0 && t.from != run.state) continue;
        // Without this, an any-state transition whose condition stays true, such as an integer
        // left at one value, would restart its own target on every frame.
        if (t.from < 0 && t.to == run.state && !t.to_self) continue;
        // With neither an exit time nor a condition there is nothing to wait for, so it is never
        // taken.
        if (!t.has_exit_time && t.conditions.empty()) continue;
        if (t.has_exit_time) {
            bool reached;
            // Subtracting the exit point makes floor step up exactly when it is passed. For exit
            // 0.9, going from 0.8 to 1.0 gives floor(0.1) = 0 against floor(-0.1) = -1, so it is
            // reached; going on to 1.2 leaves both at 0.
            if (looping && t.exit_time < 1) {
                // Once per loop, when the loop passes the exit point.
                reached = std::floor(n1 - t.exit_time) > std::floor(n0 - t.exit_time) ||
                          (inclusive && n0 == t.exit_time);
            } else {
                // Stays true once passed, so a condition that comes later can still fire it. On a
                // looping clip, an exit time of 2 waits for two full loops.
                reached = n1 >= t.exit_time;
            }
            if (!reached) continue;
        }
        if (!conditions_hold(t)) continue;
        // Triggers are spent only by the transition taken, never by one that fails a later
        // condition.
        consume_triggers(t);
        start_state(index, t.to, t.duration);
        // List order is priority, and the new state starts at time 0 on the next step; time left
        // over is not carried across.
        break;
    }
}

void Animator::collect_events(const AnimState& state, double from, double to, bool inclusive,
                              std::vector<PendingEvent>& out) const {
    if (!state.clip || state.clip->events.empty()) return;
    const AnimationClip& clip = *state.clip;
    const double length = clip.length;
    for (const ClipEvent& ev : clip.events) {
        const double e = ev.time;
        if (!clip.loop || length <= 0) {
            // A clip that does not loop sends each event once; the offset from the step's start
            // serves as the sort key.
            if ((inclusive ? e >= from : e > from) && e <= to) out.push_back({e - from, ev.name});
            continue;
        }
        // Every k >= 0 with from < e + k * length <= to (from <= ... on entry).
        double k0 = std::ceil((from - e) / length);
        // Loops before the first do not exist.
        if (k0 < 0) k0 = 0;
        // Drops a hit on the step's start, which the previous step already sent. With length 2, an
        // event at 0.5 and a step from 2.5 to 5, k0 goes from 1 to 2 and the event goes out for
        // 4.5 alone.
        if (!inclusive && e + k0 * length <= from) k0 += 1;
        for (int i = 0; i < kMaxLoopsPerStep; ++i) {
            const double at = e + (k0 + i) * length;
            if (at > to) break;
            out.push_back({at - from, ev.name});
        }
    }
}

bool Animator::conditions_hold(const Transition& t) const {
    // Every condition must hold, so an empty list passes and the exit time decides alone.
    for (const Condition& c : t.conditions) {
        const int i = controller_->parameter_index(c.param);
        assert(i >= 0 && "transition on an unknown parameter");
        if (i < 0) return false;
        const double v = params_[static_cast<size_t>(i)];
        bool ok = false;
        switch (c.mode) {
            case Cond::If: ok = v != 0; break;
            case Cond::IfNot: ok = v == 0; break;
            // Both sides are rounded, so integers compare cleanly although stored as floating
            // point.
            case Cond::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
            case Cond::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
            case Cond::Greater: ok = v > c.threshold; break;
            case Cond::Less: ok = v < c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::consume_triggers(const Transition& t) {
    for (const Condition& c : t.conditions) {
        const int i = controller_->parameter_index(c.param);
        // Bools and numbers keep their values; only triggers are used up.
        if (i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == ParamType::Trigger)
            params_[static_cast<size_t>(i)] = 0;
    }
}

// ----- posing ---------------------------------------------------------------------------

void Animator::bind() {
    // Set even if some bindings fail below, so a missing object or property is logged once, not
    // every frame.
    bound_ready_ = true;
    bound_.clear();
    auto* system = object().engine().find_system<AnimationSystem>();
    for (const BindingKey& key : controller_->bindings()) {
        Bound b;
        Object* target = find_descendant(object(), key.path);
        const AnimatedProperty* prop = system ? system->properties().find(key.property) : nullptr;
        if (!target) {
            log("Animator on " + object().path() + ": no object at \"" + key.path + "\"");
        } else if (!prop) {
            log("Animator on " + object().path() + ": no animatable property \"" + key.property + "\"");
        } else if (prop->get(*target, b.rest)) {
            b.target = target;
            b.property = prop;
        }
        // Added even when unresolved, so that index b means the same binding here, in the
        // controller and in the value arrays. Its empty property makes pose skip the write.
        bound_.push_back(b);
    }
    const size_t n = bound_.size();
    values_.assign(n, Vec4(0));
    scratch_a_.assign(n, Vec4(0));
    scratch_b_.assign(n, Vec4(0));
    stamp_a_.assign(n, 0);
    stamp_b_.assign(n, 0);
}

void Animator::sample_state(int layer, int state, double time, std::vector<Vec4>& values,
                            std::vector<uint32_t>& stamp, uint32_t mark) const {
    const AnimState& s = controller_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    double t = time;
    // Looping time wraps, so 5 seconds in a two-second clip samples at 1; otherwise the last frame
    // is held.
    if (clip.length > 0) t = clip.loop ? std::fmod(time, static_cast<double>(clip.length)) : std::min(time, static_cast<double>(clip.length));
    // fmod keeps the sign, so a looping clip played backwards to -0.5 samples at 1.5 of 2.
    if (t < 0) t += clip.length;
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const ClipTrack& track = clip.tracks[i];
        Vec4 v = track.curve.sample(static_cast<float>(t));
        // Rotation keys are Euler angles; turned into quaternions here, so that blending works on
        // rotations.
        if (track.kind == ValueKind::Rotation) v = to_vec4(quat_from_euler(Vec3(v)));
        const auto b = static_cast<size_t>(s.track_binding[i]);
        values[b] = v;
        // Records which bindings this clip drives, since a clip may have no track for some.
        stamp[b] = mark;
    }
}

void Animator::pose() {
    const size_t n = bound_.size();
    if (n == 0) return;
    const auto& bindings = controller_->bindings();
    // Starts from the rest pose, not last frame's result, so blends do not build up from frame to
    // frame.
    for (size_t b = 0; b < n; ++b) values_[b] = bound_[b].rest;
    for (int l = 0; l < layer_count(); ++l) {
        const LayerRun& run = layers_[static_cast<size_t>(l)];
        const float w = l == 0 ? 1.0f : run.weight;
        if (run.state < 0 || w <= 0) continue;
        // A new mark for each layer makes older stamps stale without clearing the arrays.
        ++mark_;
        sample_state(l, run.state, run.time, scratch_b_, stamp_b_, mark_);
        const bool fading = run.from >= 0;
        if (fading) sample_state(l, run.from, run.from_time, scratch_a_, stamp_a_, mark_);
        // A fade 0.1 seconds into 0.4 gives 0.25: a quarter of the new state.
        const float f = fading ? std::clamp(run.fade / run.fade_length, 0.0f, 1.0f) : 1.0f;
        for (size_t b = 0; b < n; ++b) {
            const bool in_b = stamp_b_[b] == mark_;
            const bool in_a = fading && stamp_a_[b] == mark_;
            if (!in_a && !in_b) continue;
            const ValueKind kind = bindings[b].kind;
            // A side with no track for this binding uses the result of the layers below, so a fade
            // runs smoothly into or out of it.
            Vec4 layer_value = in_b ? scratch_b_[b] : values_[b];
            if (fading) layer_value = blend_values(kind, in_a ? scratch_a_[b] : values_[b], layer_value, f);
            // The weight blends this layer over the lower ones, so later layers win at full
            // weight.
            values_[b] = blend_values(kind, values_[b], layer_value, w);
        }
    }
    // Written once after all layers are combined, so no half-blended value reaches an object.
    for (size_t b = 0; b < n; ++b) {
        Bound& bd = bound_[b];
        if (!bd.property) continue;
        // Empty once the object has been destroyed; the rest of the pose still applies.
        if (Object* target = bd.target.get()) bd.property->set(*target, values_[b]);
    }
}

}  // namespace tl
