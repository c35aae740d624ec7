#pragma once
// The 3D world's service: at the end of every frame the trails lay their points and the
// particle effects step, in game time; the materials' colours and the cameras' fields of
// view are animatable by clips ("Material.color", "Material.emission",
// "Camera.fieldOfView").
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace tl {

class AnimationSystem;
class ParticleSystem;
class TrailRenderer;

class Scene3D : public Service {
public:
    explicit Scene3D(AnimationSystem& animation);

    void add(TrailRenderer& trail);
    void add(ParticleSystem& effect);
    uint64_t next_effect_seed();

    void frame_end() override;

private:
    std::vector<SlotId> trails_;
    std::vector<SlotId> effects_;
    uint64_t effects_made_ = 0;
};

}  // namespace tl
