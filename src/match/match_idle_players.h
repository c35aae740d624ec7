#pragma once
// One jogging figure of the match scene: runs while a point is on.
#include "platform/core/component.h"

class MatchIdlePlayers : public tl::ComponentT<MatchIdlePlayers> {
public:
    void update() override;
};
