#pragma once
// A body the physics world moves: mass, drag, gravity, forces and velocities. Its shape is
// made of the colliders on its own object and on the children that have no body of their
// own. A kinematic body is moved by the game through its transform and pushes others; a
// dynamic one is moved by the world, which writes its position and rotation back to the
// object after every step. Setting a dynamic body's transform from the game moves it
// there at the next step, keeping its velocity.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

enum class ForceMode {
    Force,           // a force in newtons, applied over the next physics step
    Acceleration,    // the same, ignoring mass
    Impulse,         // a change of momentum, at once
    VelocityChange,  // a change of velocity, at once, ignoring mass
};

class Rigidbody : public ComponentT<Rigidbody> {
public:
    float mass() const { return mass_; }
    void set_mass(float mass);
    // Linear and angular drag: the velocity loses drag * dt of itself every step.
    float drag() const { return drag_; }
    void set_drag(float drag) { drag_ = drag; }
    float angular_drag() const { return angular_drag_; }
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on) { use_gravity_ = on; }
    bool is_kinematic() const { return kinematic_; }
    void set_kinematic(bool kinematic);
    // A body whose rotation the world leaves alone: contacts move it but never turn it
    // (a ball that slides along the direction it faces).
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool freeze);

    // World units per second; angular velocity in radians per second about world axes.
    Vec3 velocity() const { return velocity_; }
    void set_velocity(const Vec3& v) { velocity_ = v; }
    Vec3 angular_velocity() const { return angular_velocity_; }
    void set_angular_velocity(const Vec3& w) { angular_velocity_ = w; }

    // Forces in world axes. Force and Acceleration last for one physics step, then end.
    void add_force(const Vec3& force, ForceMode mode = ForceMode::Force);

    void on_enable() override;
    void on_disable() override;

private:
    friend class Physics;
    float mass_ = 1;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool kinematic_ = false;
    bool freeze_rotation_ = false;
    Vec3 velocity_{0};
    Vec3 angular_velocity_{0};
    Vec3 pending_acceleration_{0};  // from Force and Acceleration, for the next step
    Vec3 pending_velocity_{0};      // from Impulse and VelocityChange
};

}  // namespace tl
