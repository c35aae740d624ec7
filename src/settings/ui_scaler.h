#pragma once
// Picks the user interface's reference resolution from the screen's aspect ratio. Its
// object is the root of the screen's user interface.
#include "platform/core/component.h"
#include "platform/core/math.h"

class UIScaler : public tl::ComponentT<UIScaler> {
public:
    static thread_local tl::Ref<UIScaler> instance;
    void on_create() override;

    // The reference resolution for a screen, or nothing for a screen taller than 2.2:1.
    static bool ReferenceFor(float width, float height, tl::Vec2& out);
};
