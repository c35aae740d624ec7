#pragma once
// A coloured outline around the graphic on the same object, drawn just behind it.
// Switching the component off hides the outline.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

class Outline : public ComponentT<Outline> {
public:
    bool visual() const override { return true; }
    Color color{0, 0, 0, 0.5f};
    Vec2 distance{4, 4};  // canvas units, horizontally and vertically
};

}  // namespace tl
