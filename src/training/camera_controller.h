/*
 * One tween handle is kept, so a new change of view cancels the one still running instead of
 * competing with it.
 */
#pragma once
// Animates the training camera's field of view.
#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

class CameraController : public tl::ComponentT<CameraController> {
public:
    static thread_local tl::Ref<CameraController> instance;
    void on_create() override;
    void ChangeCameraFov(float value, bool instant);

private:
    tl::Tween fowTwn;
    tl::Ref<tl::Camera> cam;
};
