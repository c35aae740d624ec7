#pragma once
// The 3D world's service: at the end of every frame the trails lay their points and the
// particle effects step, in game time; whenever a picture is drawn, the 3D pass draws
// every camera's view before the UI. The materials' colours and the cameras' fields of
// view are animatable by clips ("Material.color", "Material.emission",
// "Camera.fieldOfView").
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace tl {

class AnimationSystem;
class ParticleSystem;
class Renderer;
class Scene3DRenderer;
class TrailRenderer;

class Scene3D : public Service {
public:
    // The 3D pass draws before every UI canvas.
    static constexpr int kPassOrder = 0;

    Scene3D(Engine& engine, AnimationSystem& animation, Renderer& renderer);
    ~Scene3D() override;

    void add(TrailRenderer& trail);
    void add(ParticleSystem& effect);
    uint64_t next_effect_seed();

    void frame_end() override;
    // Live particles and trails that still fade keep frames coming.
    void rest(Rest& rest) const override;
    // Changes whenever what the 3D pass draws may have changed.
    uint64_t signature() const;

private:
    Engine* engine_;
    Renderer* renderer_;
    std::unique_ptr<Scene3DRenderer> drawing_;
    bool drawing_failed_ = false;
    int pass_ = 0;
    std::vector<SlotId> trails_;
    std::vector<SlotId> effects_;
    uint64_t effects_made_ = 0;
};

}  // namespace tl
