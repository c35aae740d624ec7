#pragma once
// An animation controller's authored part, shared by every object that uses it: parameters
// (floats, integers, booleans, triggers), layers of named states that each play a clip,
// and transitions between states that fire on parameter conditions or when a state has
// played to a given point (exit time).
//
//   auto c = std::make_shared<AnimatorController>();
//   c->add_parameter("Set", ParamType::Int);
//   int base = c->add_layer("Base");
//   c->add_state(base, "Idle", idle);
//   c->add_state(base, "Run", run);
//   c->add_any_state_transition(base, "Run").when("Set", Cond::Equals, 0).blend(0.15f);
//   c->add_transition(base, "Kick", "Idle").exit_at(1.0f);
//
// Layer 0 is the body; every further layer blends its pose over the layers below by its
// weight. The first state added to a layer is where the layer starts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/clip.h"

namespace tl {

enum class ParamType { Float, Int, Bool, Trigger };

enum class Cond {
    If,        // a bool is true or a trigger is set
    IfNot,     // a bool is false
    Equals,    // an integer equals the threshold
    NotEqual,  // an integer differs from it
    Greater,   // an integer or float is above it
    Less,      // an integer or float is below it
};

// The stable identifier of a state or parameter name (a 32-bit FNV-1a hash).
int32_t name_hash(std::string_view name);

struct Condition {
    int32_t param = 0;  // name hash
    Cond mode = Cond::If;
    float threshold = 0;
};

struct Transition {
    int from = -1;  // state index; -1 for a transition from any state
    int to = 0;
    std::vector<Condition> conditions;
    bool has_exit_time = false;
    float exit_time = 1;   // normalized; below 1 it applies on every loop
    float duration = 0;    // seconds of cross-fade
    bool to_self = false;  // whether a from-any-state transition may restart its own target

    Transition& when(std::string_view param, Cond mode, float threshold = 0);
    Transition& when_trigger(std::string_view trigger) { return when(trigger, Cond::If); }
    Transition& exit_at(float normalized_time);
    Transition& blend(float seconds);
    Transition& allow_self(bool allow = true);
};

struct AnimState {
    std::string name;
    int32_t hash = 0;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: the state holds still
    float speed = 1;
    std::vector<int> track_binding;  // for each clip track, its index in bindings()
};

struct AnimLayer {
    std::string name;
    float default_weight = 1;
    std::vector<AnimState> states;
    std::vector<Transition> transitions;  // from-any-state ones are checked first
};

struct AnimParameter {
    std::string name;
    int32_t hash = 0;
    ParamType type = ParamType::Float;
    float default_value = 0;
};

// One animated (object path, property) pair; the union over all clips of the controller.
struct BindingKey {
    std::string path;
    std::string property;
    ValueKind kind = ValueKind::Float;
};

class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    // The references returned by the add functions stay good until the next add.
    void add_parameter(std::string name, ParamType type, float default_value = 0);
    // Returns the layer's index.
    int add_layer(std::string name, float default_weight = 1);
    AnimState& add_state(int layer, std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    Transition& add_transition(int layer, std::string_view from, std::string_view to);
    Transition& add_any_state_transition(int layer, std::string_view to);

    const std::vector<AnimLayer>& layers() const { return layers_; }
    const std::vector<AnimParameter>& parameters() const { return parameters_; }
    // -1 when the layer has no such state / the controller no such parameter.
    int state_index(int layer, int32_t hash) const;
    int parameter_index(int32_t hash) const;

    // Every (path, property) that some clip of the controller animates. An animator writes
    // all of them each frame: a property that no playing state animates goes back to the
    // value it had when the animator first ran.
    const std::vector<BindingKey>& bindings() const { return bindings_; }

private:
    std::vector<AnimLayer> layers_;
    std::vector<AnimParameter> parameters_;
    std::vector<BindingKey> bindings_;
};

}  // namespace tl
