#pragma once
// Switches the camera on its object on only while something would show its picture: the
// training camera while the squad screen is hidden, the card camera while the training
// card is open. A covered camera costs nothing to draw.
#include <functional>

#include "platform/core/component.h"
#include "platform/render/camera.h"

class CameraGate : public tl::ComponentT<CameraGate> {
public:
    std::function<bool()> when;

    void late_update() override {
        if (auto* camera = object().get_component<tl::Camera>()) camera->set_enabled(!when || when());
    }
};
