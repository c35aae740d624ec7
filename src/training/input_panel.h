#pragma once
// The surface of the training view under its buttons. It takes the presses and drags
// that land on the field and does nothing with them, so that nothing below reacts; the
// victory and loss panels switch it off.
#include "platform/core/component.h"
#include "platform/ui/pointer.h"

class InputPanel : public tl::ComponentT<InputPanel>, public tl::PointerHandler {
public:
    static thread_local tl::Ref<InputPanel> instance;
    tl::Ref<tl::Object> tutorial;
    float horizontal = 0;
    static thread_local float valX;

    void on_create() override { instance = this; }
    void AddPositions() {}

    uint32_t pointer_events() const override {
        using E = tl::PointerEventType;
        return E::Down | E::BeginDrag | E::Drag | E::Up;
    }
};
