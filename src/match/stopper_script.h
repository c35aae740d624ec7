#pragma once
// The opponent's tackle: when the runner's body reaches the volume in front of the
// opponent, the point is lost.
#include "platform/core/component.h"

class stopperScript : public tl::ComponentT<stopperScript> {
public:
    void on_trigger_enter(tl::Object& other) override;
    void StopAct(tl::Object& whowho);
};
