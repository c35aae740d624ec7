/*
 * Ties cameras, trails and particle effects to the frame loop and to the renderer's pass list. The
 * constructor registers one 3D pass and three animatable properties. Components enter through the
 * add overloads as slot ids, which are looked up again at each use, so a destroyed component shows
 * up as null. At the end of a frame, frame_end samples the trails, steps the effects and drops ids
 * that no longer resolve, while the pass hands the actual drawing to a Scene3DRenderer it creates
 * on demand.
 */
#include "platform/render/scene3d.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/anim/animation_system.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/render/scene3d_renderer.h"
#include "platform/render/trail.h"

namespace tl {

Scene3D::Scene3D(Engine& engine, AnimationSystem& animation, Renderer& renderer) : engine_(&engine), renderer_(&renderer) {
    // Both lambdas capture this, so the pass must not outlive the object; the destructor takes it
    // out by the id kept here. A failed shader build sets drawing_failed_, which nothing resets,
    // so the error is logged once and not on every frame.
    pass_ = renderer.add_pass(kPassOrder, [this](const RenderTarget& target) {
        if (drawing_failed_) return;
        if (!drawing_) {
            // The shaders are built when a camera first has something to draw.
            if (!draws()) return;
            drawing_ = std::make_unique<Scene3DRenderer>();
            std::string error;
            if (!drawing_->init(error)) {
                log(error);
                drawing_.reset();
                drawing_failed_ = true;
                return;
            }
        }
        drawing_->draw(*engine_, target);
    }, [this] { return draws(); });
    PropertyTable& props = animation.properties();
    props.add_color<MeshRenderer>(
        "Material.color", [](const MeshRenderer& r) { return r.material().color; },
        [](MeshRenderer& r, const Color& c) { r.edit_material().color = c; });
    props.add_color<MeshRenderer>(
        "Material.emission", [](const MeshRenderer& r) { return r.material().emission; },
        [](MeshRenderer& r, const Color& c) { r.edit_material().emission = c; });
    props.add_float<Camera>(
        "Camera.fieldOfView", [](const Camera& c) { return c.field_of_view(); },
        [](Camera& c, float v) { c.set_field_of_view(v); });
}

Scene3D::~Scene3D() {
    // When the runtime shuts down the renderer may be gone already; it is only told while
    // it still serves this engine.
    if (engine_->find_system<Renderer>() == renderer_) renderer_->remove_pass(pass_);
}

// The lists hold mixed-free ids: rest and frame_end static_cast what an id resolves to, so an id
// may only enter the list of its own type.
void Scene3D::add(TrailRenderer& trail) { trails_.push_back(trail.id()); }
void Scene3D::add(ParticleSystem& effect) { effects_.push_back(effect.id()); }

// The counter is raised before use, so the first effect gets the multiplier times 1 plus the
// engine's seed. The multiplier is odd and the arithmetic wraps at 64 bits, so under one engine
// seed no two counts give the same result.
uint64_t Scene3D::next_effect_seed() { return 0x9E3779B97F4A7C15ull * ++effects_made_ + engine().random().seed(); }

void Scene3D::add(Camera& camera) { cameras_.push_back(camera.id()); }

bool Scene3D::draws() const {
    for (SlotId id : cameras_)
        if (const Component* c = engine_->component_at(id); c && c->active_and_enabled()) return true;
    return false;
}

void Scene3D::rest(Rest& rest) const {
    const Engine& e = *engine_;
    for (SlotId id : effects_) {
        const auto* p = static_cast<const ParticleSystem*>(e.component_at(id));
        // busy is only ever set here, not cleared, so a mark made before this call survives.
        if (p && p->active_and_enabled() && p->is_alive()) rest.busy = true;
    }
    for (SlotId id : trails_) {
        const auto* t = static_cast<const TrailRenderer*>(e.component_at(id));
        if (t && t->active_and_enabled() && !t->points().empty()) rest.busy = true;
    }
}

void Scene3D::frame_end() {
    Engine& e = engine();
    const double now = e.time().time;
    const float dt = e.time().delta_time;
    auto* physics = e.find_system<Physics>();
    const Vec3 gravity = physics ? physics->gravity() : Vec3(0, -9.81f, 0);

    bool holes = false, moving = false;
    for (SlotId id : trails_) {
        auto* t = static_cast<TrailRenderer*>(e.component_at(id));
        // Ids are not erased inside the loops, which would upset the iteration; a hole is noted
        // and both lists are swept afterwards.
        if (!t) {
            holes = true;
        } else if (t->active_and_enabled()) {
            t->sample(now);
            moving = moving || !t->points().empty();
        }
    }
    for (SlotId id : effects_) {
        auto* p = static_cast<ParticleSystem*>(e.component_at(id));
        if (!p) {
            holes = true;
        } else if (p->active_and_enabled()) {
            p->step(dt, gravity);
            moving = moving || p->is_alive();
        }
    }
    // Living particles and trails move every frame, and the frame after the last one goes
    // shows them gone.
    if (moving || std::exchange(moving_, moving)) e.redraw().view3d();
    auto gone = [&e](SlotId id) { return e.component_at(id) == nullptr; };
    if (holes) {
        std::erase_if(trails_, gone);
        std::erase_if(effects_, gone);
    }
    // No loop above looks at the cameras, so nothing has told whether one is gone; this list is
    // swept every frame.
    std::erase_if(cameras_, gone);
}

}  // namespace tl
