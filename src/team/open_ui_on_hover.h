#pragma once
// An area that opens the hand when the pointer enters it while a card is held.
#include "platform/core/component.h"

class OpenUIOnHover : public tl::ComponentT<OpenUIOnHover> {
public:
    void update() override;
    void OpenIfHasCard();

private:
    bool pointerInside = false;
};
