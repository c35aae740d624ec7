#pragma once
// The frame-time overlay: smoothed frame time and frame rate in the top-left corner.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_system.h"

class PerformansIncele : public tl::ComponentT<PerformansIncele>, public tl::OverlayDrawer {
public:
    void update() override;
    void on_overlay(tl::Ui& ui) override;
    // The overlay's text for a smoothed frame time.
    static std::string Label(float deltaTime);
    float smoothed() const { return deltaTime; }

private:
    float deltaTime = 0;
};
