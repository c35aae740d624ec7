#include "platform/render/scene3d.h"

#include <algorithm>
#include <string>

#include "platform/anim/animation_system.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/render/scene3d_renderer.h"
#include "platform/render/trail.h"

namespace tl {

Scene3D::Scene3D(AnimationSystem& animation, Renderer& renderer) : engine_(&engine()), renderer_(&renderer) {
    pass_ = renderer.add_pass(kPassOrder, [this](const RenderTarget& target) {
        if (drawing_failed_) return;
        if (!drawing_) {
            drawing_ = std::make_unique<Scene3DRenderer>();
            std::string error;
            if (!drawing_->init(error)) {
                log(error);
                drawing_.reset();
                drawing_failed_ = true;
                return;
            }
        }
        drawing_->draw(engine(), target);
    });
    PropertyTable& props = animation.properties();
    props.add_color<MeshRenderer>(
        "Material.color", [](const MeshRenderer& r) { return r.material().color; },
        [](MeshRenderer& r, const Color& c) { r.material().color = c; });
    props.add_color<MeshRenderer>(
        "Material.emission", [](const MeshRenderer& r) { return r.material().emission; },
        [](MeshRenderer& r, const Color& c) { r.material().emission = c; });
    props.add_float<Camera>(
        "Camera.fieldOfView", [](const Camera& c) { return c.field_of_view(); },
        [](Camera& c, float v) { c.set_field_of_view(v); });
}

Scene3D::~Scene3D() {
    // When the runtime shuts down the renderer may be gone already; it is only told while
    // it still serves this engine.
    if (engine_->find_system<Renderer>() == renderer_) renderer_->remove_pass(pass_);
}

void Scene3D::add(TrailRenderer& trail) { trails_.push_back(trail.id()); }
void Scene3D::add(ParticleSystem& effect) { effects_.push_back(effect.id()); }

uint64_t Scene3D::next_effect_seed() { return 0x9E3779B97F4A7C15ull * ++effects_made_ + engine().random().seed(); }

void Scene3D::frame_end() {
    Engine& e = engine();
    const double now = e.time().time;
    const float dt = e.time().delta_time;
    auto* physics = e.find_system<Physics>();
    const Vec3 gravity = physics ? physics->gravity() : Vec3(0, -9.81f, 0);

    bool holes = false;
    for (SlotId id : trails_) {
        auto* t = static_cast<TrailRenderer*>(e.component_at(id));
        if (!t) {
            holes = true;
        } else if (t->active_and_enabled()) {
            t->sample(now);
        }
    }
    for (SlotId id : effects_) {
        auto* p = static_cast<ParticleSystem*>(e.component_at(id));
        if (!p) {
            holes = true;
        } else if (p->active_and_enabled()) {
            p->step(dt, gravity);
        }
    }
    if (holes) {
        auto gone = [&e](SlotId id) { return e.component_at(id) == nullptr; };
        std::erase_if(trails_, gone);
        std::erase_if(effects_, gone);
    }
}

}  // namespace tl
