#pragma once
// The animation controller on an object: plays the states of an AnimatorController, keeps
// its parameters, blends its layers and poses the object's children every frame (in the
// frame's clip step, in scaled game time unless asked otherwise). When a playing state
// passes a marked frame, every component of this object hears on_animation_event(name),
// after the frame's pose has been written.
//
// A controller that is switched off and on again starts over: default states, parameter
// values and layer weights, as a freshly made one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/controller.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace tl {

class Animator : public ComponentT<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy plays what the original plays; it finds its own objects to pose.
    Animator(const Animator& other);

    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    static int32_t string_to_hash(std::string_view name) { return name_hash(name); }

    // Plays a state from the given point (0 = its start) at once, without blending.
    // A name the layer lacks is logged and ignored.
    void play(std::string_view state, int layer = 0, float normalized_time = 0);
    void play(int32_t state_hash, int layer = 0, float normalized_time = 0);
    // Blends from the current state into another over `seconds`.
    void cross_fade(std::string_view state, float seconds, int layer = 0);

    void set_trigger(std::string_view name) { set_trigger(name_hash(name)); }
    void set_trigger(int32_t id);
    void reset_trigger(std::string_view name) { reset_trigger(name_hash(name)); }
    void reset_trigger(int32_t id);
    void set_bool(std::string_view name, bool value) { set_bool(name_hash(name), value); }
    void set_bool(int32_t id, bool value);
    bool get_bool(std::string_view name) const { return get_bool(name_hash(name)); }
    bool get_bool(int32_t id) const;
    void set_integer(std::string_view name, int value) { set_integer(name_hash(name), value); }
    void set_integer(int32_t id, int value);
    int get_integer(std::string_view name) const { return get_integer(name_hash(name)); }
    int get_integer(int32_t id) const;
    void set_float(std::string_view name, float value) { set_float(name_hash(name), value); }
    void set_float(int32_t id, float value);
    float get_float(std::string_view name) const { return get_float(name_hash(name)); }
    float get_float(int32_t id) const;

    int layer_count() const { return static_cast<int>(layers_.size()); }
    // Layer 0 always counts fully; the others blend over it by their weight (0..1).
    void set_layer_weight(int layer, float weight);
    float layer_weight(int layer) const;

    // Playback speed of every layer; 0 freezes the controller where it stands.
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    // Runs on unscaled time instead of the game's scaled time.
    bool unscaled_time() const { return unscaled_time_; }

    // The state a layer plays (empty when none), and how far: 2.5 is half way through its
    // third loop.
    const std::string& current_state(int layer = 0) const;
    bool is_in_state(std::string_view name, int layer = 0) const;
    float normalized_time(int layer = 0) const;
    bool in_transition(int layer = 0) const;

    // Whether the next step can change the pose or send a marked frame: a state still
    // playing, a looping one, or a blend under way.
    bool moving() const;

    // Advances by dt seconds, poses the animated objects and sends the marked frames.
    // The clip step of every frame calls it.
    void advance(float dt);

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    struct LayerRun {
        int state = -1;
        double time = 0;     // seconds into the state
        bool fresh = true;   // just entered: a marked frame at its start point still fires
        int from = -1;       // the state being blended out, or -1
        double from_time = 0;
        float fade = 0, fade_length = 0;
        float weight = 1;
    };
    struct Bound {
        Ref<Object> target;
        const AnimatedProperty* property = nullptr;
        Vec4 rest{0};
    };
    struct PendingEvent {
        double when;  // seconds into this step
        std::string name;
    };

    void reset_runtime();
    void bind();
    double state_length(int layer, int state) const;
    void step_layer(int index, double dt, std::vector<PendingEvent>& events);
    void collect_events(const AnimState& state, double from, double to, bool inclusive, std::vector<PendingEvent>& out) const;
    bool conditions_hold(const Transition& t) const;
    void consume_triggers(const Transition& t);
    void start_state(int layer, int state, float fade_seconds);
    void sample_state(int layer, int state, double time, std::vector<Vec4>& values, std::vector<uint32_t>& stamp,
                      uint32_t mark) const;
    void pose();
    int param(int32_t id, ParamType expected) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<double> params_;
    std::vector<LayerRun> layers_;
    float speed_ = 1;
    bool unscaled_time_ = false;
    bool was_enabled_ = false;
    bool needs_reset_ = false;

    // Per instance, found on first advance.
    std::vector<Bound> bound_;
    bool bound_ready_ = false;
    std::vector<Vec4> values_, scratch_a_, scratch_b_;
    std::vector<uint32_t> stamp_a_, stamp_b_;
    uint32_t mark_ = 0;
};

}  // namespace tl
