/*
 * Builds the tables of a controller: parameters, layers, states, transitions and the list of
 * animated properties. Names are reduced to hashes for lookup, and transitions then hold state
 * indices, so both end states must be added before a transition joins them. Everything is
 * append-only except the transition lists, where from-any-state entries are inserted ahead of the
 * rest.
 */
#include "platform/anim/controller.h"

#include <cassert>

namespace tl {

int32_t name_hash(std::string_view name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps the hash of non-ASCII names the same whether or not plain
    // char is signed. The multiplication wraps modulo 2^32, and the result may be negative as an
    // int32_t.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

Transition& Transition::when(std::string_view param, Cond mode, float threshold) {
    // Only the hash is kept and nothing is looked up, so the parameter may be declared later, but
    // a misspelled name goes unnoticed here.
    conditions.push_back({name_hash(param), mode, threshold});
    return *this;
}

Transition& Transition::exit_at(float normalized_time) {
    // exit_time already defaults to 1, so this flag is what tells a requested exit point from
    // none.
    has_exit_time = true;
    exit_time = normalized_time;
    return *this;
}

Transition& Transition::blend(float seconds) {
    duration = seconds;
    return *this;
}

Transition& Transition::allow_self(bool allow) {
    to_self = allow;
    return *this;
}

void AnimatorController::add_parameter(std::string name, ParamType type, float default_value) {
    const int32_t h = name_hash(name);
    // The check compares hashes, so two different names that collide also count as a duplicate.
    assert(parameter_index(h) < 0 && "parameter declared twice");
    parameters_.push_back({std::move(name), h, type, default_value});
}

int AnimatorController::add_layer(std::string name, float default_weight) {
    layers_.push_back({std::move(name), default_weight, {}, {}});
    return static_cast<int>(layers_.size()) - 1;
}

AnimState& AnimatorController::add_state(int layer, std::string name, std::shared_ptr<const AnimationClip> clip,
                                         float speed) {
    assert(layer >= 0 && layer < static_cast<int>(layers_.size()));
    AnimLayer& l = layers_[static_cast<size_t>(layer)];
    AnimState s;
    // Must be taken before the name is moved into the state below.
    s.hash = name_hash(name);
    assert(state_index(layer, s.hash) < 0 && "state declared twice on a layer");
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    if (s.clip) {
        for (const ClipTrack& t : s.clip->tracks) {
            int found = -1;
            // Tracks with the same path and property share one entry across all states and layers.
            // If two clips both key "localEuler" on "Body/ArmR", both states store the same index.
            // Entries are never removed or reordered, which keeps stored indices valid.
            for (size_t b = 0; b < bindings_.size(); ++b) {
                if (bindings_[b].path == t.path && bindings_[b].property == t.property) {
                    assert(bindings_[b].kind == t.kind && "one property keyed with two kinds");
                    found = static_cast<int>(b);
                    break;
                }
            }
            if (found < 0) {
                found = static_cast<int>(bindings_.size());
                bindings_.push_back({t.path, t.property, t.kind});
            }
            // Pushed once per track, in track order, so position i here belongs to track i of the
            // clip. A state without a clip keeps an empty list.
            s.track_binding.push_back(found);
        }
    }
    l.states.push_back(std::move(s));
    return l.states.back();
}

Transition& AnimatorController::add_transition(int layer, std::string_view from, std::string_view to) {
    const int f = state_index(layer, name_hash(from));
    const int t = state_index(layer, name_hash(to));
    // Also covers a bad layer, for which state_index() returns -1, before layers_ is indexed.
    assert(f >= 0 && t >= 0 && "transition between unknown states");
    auto& list = layers_[static_cast<size_t>(layer)].transitions;
    list.push_back(Transition{});
    list.back().from = f;
    list.back().to = t;
    return list.back();
}

Transition& AnimatorController::add_any_state_transition(int layer, std::string_view to) {
    const int t = state_index(layer, name_hash(to));
    assert(t >= 0 && "transition to an unknown state");
    auto& list = layers_[static_cast<size_t>(layer)].transitions;
    // From-any-state transitions go before the others, in the order they were added.
    auto it = list.begin();
    while (it != list.end() && it->from < 0) ++it;
    it = list.insert(it, Transition{});
    it->from = -1;
    it->to = t;
    return *it;
}

// Linear search within one layer; the same state name may exist on several layers, each with its
// own index.
int AnimatorController::state_index(int layer, int32_t hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const auto& states = layers_[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameter_index(int32_t hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace tl
