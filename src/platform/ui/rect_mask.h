#pragma once
// Clips every graphic below this object to its rectangle, for drawing and for the
// pointer alike (a scroll view's viewport carries one).
#include "platform/core/component.h"

namespace tl {

class RectMask : public ComponentT<RectMask> {
public:
    bool visual() const override { return true; }
};

}  // namespace tl
