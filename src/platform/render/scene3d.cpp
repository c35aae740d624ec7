#include "platform/render/scene3d.h"

#include <algorithm>
#include <cstring>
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

namespace {

// What the 3D pass would draw, summed up: every active object's place and the look of its
// cameras, lights and meshes. Posed bones are objects too; particles and trails keep the
// window drawing while they live (see rest), so they need no part here.
struct Signature {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    bool camera = false;
    void add(const float* v, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &v[i], sizeof bits);
            h = (h ^ bits) * 0x100000001B3ull;
            h ^= h >> 29;
        }
    }
    void add(uint64_t v) {
        h = (h ^ v) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    void add(const Color& c) { add(&c.r, 4); }
    void walk(const Object& o) {
        if (!o.active_in_hierarchy()) return;
        const Vec3 p = o.local_position(), s = o.local_scale();
        const Quat q = o.local_rotation();
        add(&p.x, 3);
        add(&s.x, 3);
        add(&q.x, 4);
        for (const auto& c : o.components()) {
            Component* comp = c.get();
            add(comp->enabled() ? 1 : 2);
            if (const auto* r = component_cast<MeshRenderer>(comp)) {
                add(reinterpret_cast<uintptr_t>(r->mesh().get()));
                add(r->material().color);
                add(r->material().emission);
            } else if (const auto* cam = component_cast<Camera>(comp)) {
                camera = camera || cam->enabled();
                const float f[4] = {cam->field_of_view(), cam->fog_amount(), cam->fog_range().x, cam->fog_range().y};
                add(f, 4);
                add(cam->background());
                add(cam->sky_top());
                add(static_cast<uint64_t>(cam->depth()) ^ (static_cast<uint64_t>(cam->culling_mask()) << 32));
                add(reinterpret_cast<uintptr_t>(cam->target_texture().get()));
            }
        }
        add(o.children().size());
        for (const Object* ch : o.children()) walk(*ch);
    }
};

}  // namespace

Scene3D::Scene3D(Engine& engine, AnimationSystem& animation, Renderer& renderer) : engine_(&engine), renderer_(&renderer) {
    pass_ = renderer.add_pass(kPassOrder, [this](const RenderTarget& target) {
        if (drawing_failed_) return;
        if (!drawing_) {
            // The shaders are built when a camera first has something to draw.
            if (signature() == 0) return;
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
    }, [this] { return signature(); });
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

uint64_t Scene3D::signature() const {
    Signature s;
    for (const Object* root : engine_->live_roots()) s.walk(*root);
    return s.camera ? s.h : 0;  // no camera draws nothing
}

void Scene3D::rest(Rest& rest) const {
    const Engine& e = *engine_;
    for (SlotId id : effects_) {
        const auto* p = static_cast<const ParticleSystem*>(e.component_at(id));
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
