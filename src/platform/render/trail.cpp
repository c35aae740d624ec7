/*
 * Adds each trail to the 3D scene, if the engine has one, and keeps its points within their
 * lifetime.
 */
#include "platform/render/trail.h"

#include "platform/core/engine.h"
#include "platform/render/scene3d.h"

namespace tl {

void TrailRenderer::on_create() {
    if (auto* s = object().engine().find_system<Scene3D>()) s->add(*this);
}

void TrailRenderer::sample(double now) {
    while (!points_.empty() && now - points_.front().time > time_) points_.pop_front();
    // Checked after the expiry above, so a trail that stops emitting still shrinks away.
    if (!emitting_) return;
    const Vec3 here = object().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= min_distance_) points_.push_back({here, now});
}

}  // namespace tl
