#pragma once
// The backdrop with a hole where a step's ring is: dark pieces around the ring's
// rectangle (children of the ring, so they follow it) stand in for the whole backdrop
// while the ring shows, and what the ring points at stays as bright as the game draws
// it. The backdrop keeps its colour, so its alpha still says how dark the shade is.
#include "platform/core/component.h"
#include "platform/ui/image.h"

class TutorialSpotlight : public tl::ComponentT<TutorialSpotlight> {
public:
    void on_enable() override;
    void late_update() override { Follow(); }
    void on_disable() override;

private:
    tl::Ref<tl::Image> backdrop;
    // The pieces (the children of the ring) take the backdrop's colour (its alpha changes between steps).
    void Follow();
    // Widens the hole from the ring's square to the button the ring points at.
    void OpenOverTarget();
};
