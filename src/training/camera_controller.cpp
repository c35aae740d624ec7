/*
 * Eases the camera's field of view to a new value over one second, or at once on request. The
 * camera must be on the same object.
 */
#include "training/camera_controller.h"

thread_local tl::Ref<CameraController> CameraController::instance;

void CameraController::on_create() {
    instance = this;
    cam = object().get_component<tl::Camera>();
}

void CameraController::ChangeCameraFov(float value, bool instant) {
    fowTwn.kill();
    tl::Ref<tl::Camera> camera = cam;
    fowTwn = tl::animate(cam->field_of_view(), value, 1.0f, [camera](float v) {
                 if (camera) camera->set_field_of_view(v);
             }).bind(object());
    // Completing the tween applies the final value now, through the same path as the slow change.
    if (instant) fowTwn.complete();
}
