#pragma once
// The physics world (Bullet): steps at a fixed rate of 1/60 s of scaled game time, as many
// steps as the frame's time holds, in the frame's physics step. After each step dynamic
// bodies are written back to their objects and trigger volumes report who came and went.
// The same inputs give the same motion on every run.
#include <cstdint>
#include <memory>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace tl {

class Rigidbody;
class Collider;
class Component;

class Physics : public Service {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    Physics();
    ~Physics() override;

    Vec3 gravity() const { return gravity_; }
    int64_t step_count() const { return steps_; }

    void fixed_update() override;
    // Bodies that are awake keep frames coming until they settle.
    void rest(Rest& rest) const override;

    // Called by the components as they come and go.
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void shapes_changed() { dirty_ = true; }

private:
    struct World;
    void step();
    void rebuild();
    void dispatch_triggers();

    std::unique_ptr<World> world_;
    Vec3 gravity_{0, -9.81f, 0};
    double accumulator_ = 0;
    int64_t steps_ = 0;
    bool dirty_ = false;
};

// The physics service of a physics component's engine (asserted to be there).
Physics* physics_of(const Component& component);

}  // namespace tl
