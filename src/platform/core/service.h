#pragma once
// A service is an engine-wide subsystem (value animations, input, UI routing, clips,
// physics, sound). The runtime calls its hooks at fixed points of every frame; see
// engine.h for the whole order. Game code reaches a service with tl::service<T>().
#include <limits>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine.h"

namespace tl {

// What the services still have to do when a frame ends, so that a window can sleep
// until there is something to show. Each service adds its part.
struct Rest {
    static constexpr double kForever = std::numeric_limits<double>::infinity();
    bool busy = false;     // work in every coming frame (a running animation, a moving body)
    bool looping = false;  // endless animations: they matter only while the picture changes
    double due = kForever;  // real seconds until timed work (a timer, the end of a loop)
    void due_in(double seconds) {
        if (seconds < due) due = seconds < 0 ? 0 : seconds;
    }
};

class Service : public System {
public:
    // Step 1: the frame's time is known; input latches this frame's state.
    virtual void frame_begin() {}
    // Step 4: fixed-rate simulation (physics).
    virtual void fixed_update() {}
    // Step 5: before the components' update (UI pointer routing).
    virtual void pre_update() {}
    // Step 7: after every update (value animations).
    virtual void post_update() {}
    // Step 8: animation controllers and their marked frames.
    virtual void animate() {}
    // After late_update, before the end of the frame.
    virtual void frame_end() {}
    // Adds this service's part of a dump-state file (the clips played, say).
    virtual void dump_state(nlohmann::json& /*out*/) const {}
    // After a frame: what this service needs of the coming ones.
    virtual void rest(Rest& /*rest*/) const {}
};

template <class T>
T& service() {
    T* s = engine().find_system<T>();
    assert(s && "service not installed");
    return *s;
}

}  // namespace tl
