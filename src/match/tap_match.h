#pragma once
// The match's input: the first press of a point starts it, holding the screen drives the
// runner on, letting go lets him recover. The pointer counts anywhere on the screen.
#include "platform/core/component.h"

class TapMatch : public tl::ComponentT<TapMatch> {
public:
    void update() override;
};
