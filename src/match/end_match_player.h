#pragma once
// The user's runner in the match scene.
#include "platform/core/component.h"

class EndMatchPlayer : public tl::ComponentT<EndMatchPlayer> {
public:
    static tl::Ref<EndMatchPlayer> instance;
    void on_create() override { instance = this; }
    // Sets the scene up for the next point.
    void ResetAllGame();
};
