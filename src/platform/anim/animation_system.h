#pragma once
// The clip step of every frame: advances every active animation controller, in the order
// they were made, and holds the table of properties clips may animate.
#include <vector>

#include "platform/anim/property.h"
#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace tl {

class Animator;

class AnimationSystem : public Service {
public:
    PropertyTable& properties() { return properties_; }
    const PropertyTable& properties() const { return properties_; }

    void add(Animator& animator);
    void animate() override;
    void rest(Rest& rest) const override;

private:
    PropertyTable properties_;
    std::vector<SlotId> animators_;
};

}  // namespace tl
