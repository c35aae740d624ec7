#pragma once
// A ball that bounces between two anchors for as long as it exists, started by the scene.
#include <vector>

#include "platform/core/component.h"

class BallBehaviour : public tl::ComponentT<BallBehaviour> {
public:
    std::vector<tl::Ref<tl::Object>> uzuvList;  // the two anchors

    // One hop to the next anchor; each landing starts the hop back.
    void SendBallToLimb();

private:
    int index = 1;
};
