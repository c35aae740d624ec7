#pragma once
// An area that opens the hand when the pointer enters it while a card is held.
#include "platform/core/component.h"
#include "platform/ui/pointer.h"

class OpenUIOnHover : public tl::ComponentT<OpenUIOnHover>, public tl::PointerHandler {
public:
    uint32_t pointer_events() const override { return static_cast<uint32_t>(tl::PointerEventType::Enter); }
    void on_pointer_enter(tl::PointerEvent& event) override;
    void OpenIfHasCard();
};
