#pragma once
// The holder of the side buttons. It sizes the hand from the canvas size when the screen
// starts, and parks the other sliding panels by their own size, so that a closed panel
// lies wholly off the screen whatever the screen's shape; its parent is the layer dragged
// cards are lifted into.
#include "platform/core/component.h"
#include "platform/ui/button.h"

class SidePanelsParent : public tl::ComponentT<SidePanelsParent> {
public:
    static thread_local tl::Ref<SidePanelsParent> instance;
    float canvasWidth = 0;
    float canvasHeight = 0;
    tl::Ref<tl::Button> shopBut;
    tl::Ref<tl::Button> matchBut;
    tl::Ref<tl::Button> benchBut;

    void on_create() override { instance = this; }
    void on_start() override { RepositionUIs(); }
    void RepositionUIs();

    // Room left between a parked panel and the screen's edge, for its shadow.
    static constexpr float kParkMargin = 60;
};
