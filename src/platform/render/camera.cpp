/*
 * Adds a camera to the 3D scene, if the engine has one, and works out the matrices that take world
 * points to its picture, view first and then projection.
 */
#include "platform/render/camera.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/gpu/texture.h"
#include "platform/render/scene3d.h"

namespace tl {

void Camera::on_create() {
    if (auto* s = engine().find_system<Scene3D>()) s->add(*this);
}

Quat look_rotation(const Vec3& forward, const Vec3& up) {
    const Vec3 z = glm::normalize(forward);
    Vec3 x = glm::cross(up, z);
    // Looking straight up, (0, 1, 0), is parallel to the default up, so the cross product vanishes
    // and world z stands in.
    if (glm::length(x) < 1e-6f) x = glm::cross(Vec3(0, 0, 1), z);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

void Camera::on_disable() {
    if (target_) target_->release_target();
}

Mat4 Camera::view_matrix() const {
    const Object& o = object();
    const Mat4 placed = glm::translate(Mat4(1), o.position()) * glm::mat4_cast(o.rotation());
    // The camera looks along +z; the drawing space looks along -z.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(placed);
}

Mat4 Camera::projection_matrix(float aspect) const {
    return glm::perspective(glm::radians(fov_), aspect, near_, far_);
}

Vec3 Camera::world_to_viewport(const Vec3& world, float aspect) const {
    const Vec4 view = view_matrix() * Vec4(world, 1);
    const Vec4 clip = projection_matrix(aspect) * view;
    // A point level with the camera has w near 0, which must not divide.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // View space looks along -z, so a point 5 units ahead has z = -5 and reports 5.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

}  // namespace tl
