/*
 * Registers a collider with the physics service while it is enabled and tells that service when
 * its settings change.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace tl {

void Collider::set_trigger(bool trigger) {
    trigger_ = trigger;
    changed();
}

void Collider::set_center(const Vec3& center) {
    center_ = center;
    changed();
}

// A disabled collider is not registered, so nothing needs rebuilding.
void Collider::changed() {
    if (active_and_enabled()) physics_of(*this)->shapes_changed();
}

void Collider::on_enable() {
    if (Physics* p = physics_of(*this)) p->add(*this);
}

void Collider::on_disable() {
    if (Physics* p = physics_of(*this)) p->remove(*this);
}

}  // namespace tl
