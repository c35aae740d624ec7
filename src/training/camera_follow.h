#pragma once
// Keeps a camera trailing a target at a fixed offset, closing a share of the distance
// every frame.
#include "platform/core/component.h"
#include "platform/core/math.h"

class CameraFollow : public tl::ComponentT<CameraFollow> {
public:
    tl::Ref<tl::Object> target;
    float smoothSpeed = 0.125f;  // share of the remaining distance covered each frame
    tl::Vec3 offset{0};          // the camera's place relative to the target

    void late_update() override;
};
