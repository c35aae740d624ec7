#pragma once
// The training screen's effort gauge: how far the held effort has climbed towards the
// player's limit, and a "TIRED" mark while he rests. It only shows what the effort input
// holds; it changes nothing.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/image.h"

class EffortGauge : public tl::ComponentT<EffortGauge> {
public:
    tl::Ref<tl::Image> fill;          // a horizontally filled bar
    tl::Ref<tl::Object> tiredMark;    // shown during the rest, over the bar
    tl::Color calm, strained;         // the bar's colour when empty and when full

    void update() override;

private:
    float shown = 0;  // eased towards the effort, so the bar glides between steps
};
