#pragma once
// Keeps a part of a tutorial step (its ring, its finger, the finger's goal) on the object
// the step is about, found by its path from the scene root, so that the ring sits on the
// button wherever the layout puts it, and follows a pop-up while it grows.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

class TutorialTarget : public tl::ComponentT<TutorialTarget> {
public:
    std::string path;         // e.g. "Canvas/UIMain/SidePanelsParent/ShopButton"
    tl::Vec2 offset{0, 0};    // from the target's centre, in screen pixels (y up)
    bool follow = true;       // false: placed once when the step shows (an animation moves it after)

    void on_enable() override { Place(); }
    void late_update() override {
        if (follow) Place();
    }
    // Moves this object onto the target's on-screen centre; where the target is not on
    // screen the object stays where it is.
    void Place();
};
