#pragma once
// The 3D world's service: at the end of every frame the trails lay their points and the
// particle effects step, in game time (and while any lives, the 3D view has changed);
// whenever a picture is drawn, the 3D pass draws every camera's view before the UI, and
// draws anything only while a camera is on. The materials' colours and the cameras'
// fields of view are animatable by clips ("Material.color", "Material.emission",
// "Camera.fieldOfView").
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/service.h"

namespace tl {

class AnimationSystem;
class Camera;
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
    void add(Camera& camera);
    // Whether a camera is on: the 3D pass draws something.
    bool draws() const;
    uint64_t next_effect_seed();

    void frame_end() override;
    // Live particles and trails that still fade keep frames coming.
    void rest(Rest& rest) const override;

private:
    Engine* engine_;
    Renderer* renderer_;
    std::unique_ptr<Scene3DRenderer> drawing_;
    bool drawing_failed_ = false;
    int pass_ = 0;
    std::vector<SlotId> trails_;
    std::vector<SlotId> effects_;
    std::vector<SlotId> cameras_;
    uint64_t effects_made_ = 0;
    bool moving_ = false;  // particles or trails were out at the end of the last frame
};

}  // namespace tl
