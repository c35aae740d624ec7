#pragma once
// Keeps what a camera films the same size on screen as its field of view changes: the
// camera slides along its line of sight, nearer for a wider view. The keeper's drill
// films wide, so that his dives and the goal behind him stay in view, and he still fills
// the screen as the other drills' players do.
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

class CameraDolly : public tl::ComponentT<CameraDolly> {
public:
    tl::Vec3 subject{0};       // the point the camera films
    float reference_fov = 60;  // the view at which the camera stands where it was placed

    void on_start() override { offset_ = object().position() - subject; }
    void late_update() override {
        const auto* camera = object().get_component<tl::Camera>();
        if (!camera) return;
        const float k = std::tan(glm::radians(reference_fov) * 0.5f) / std::tan(glm::radians(camera->field_of_view()) * 0.5f);
        const tl::Vec3 at = subject + offset_ * k;
        if (object().position() != at) object().set_position(at);
    }

private:
    tl::Vec3 offset_{0};
};
