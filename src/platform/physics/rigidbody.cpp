/*
 * Tells the physics world when a body comes, goes or changes, and gathers the forces for it. Mass,
 * kinematic state and frozen rotation are stored at once, but mark the world's shapes as changed
 * only while the body is active and enabled. add_force just adds to two pending sums.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace tl {

void Rigidbody::set_mass(float mass) {
    mass_ = mass;
    if (active_and_enabled()) physics_of(*this)->shapes_changed();
}

void Rigidbody::set_kinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (active_and_enabled()) physics_of(*this)->shapes_changed();
}

void Rigidbody::set_freeze_rotation(bool freeze) {
    if (freeze_rotation_ == freeze) return;
    freeze_rotation_ = freeze;
    if (active_and_enabled()) physics_of(*this)->shapes_changed();
}

void Rigidbody::add_force(const Vec3& force, ForceMode mode) {
    switch (mode) {
        // The floor keeps a zero mass from dividing by zero: a force of 1 then gives 10000.
        case ForceMode::Force: pending_acceleration_ += force / std::max(mass_, 1e-4f); break;
        case ForceMode::Acceleration: pending_acceleration_ += force; break;
        case ForceMode::Impulse: pending_velocity_ += force / std::max(mass_, 1e-4f); break;
        case ForceMode::VelocityChange: pending_velocity_ += force; break;
    }
}

void Rigidbody::on_enable() {
    if (Physics* p = physics_of(*this)) p->add(*this);
}

void Rigidbody::on_disable() {
    if (Physics* p = physics_of(*this)) p->remove(*this);
}

}  // namespace tl
