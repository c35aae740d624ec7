#pragma once
// An input surface of the training view whose pointer handlers do nothing.
#include "platform/core/component.h"

class InputPanel : public tl::ComponentT<InputPanel> {
public:
    static tl::Ref<InputPanel> instance;
    tl::Ref<tl::Object> tutorial;
    float horizontal = 0;
    static float valX;
    void on_create() override { instance = this; }
    void AddPositions() {}
};
