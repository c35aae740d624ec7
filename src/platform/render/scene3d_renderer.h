#pragma once
// Draws the 3D world for every active camera: cameras with a target texture first, then
// the others by depth onto the screen. Per camera: its background (or sky), the solid
// meshes, blob shadows, see-through meshes, then trails and particles, all lit by the
// scene's directional light.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gpu/gl.h"
#include "platform/render/renderer.h"

namespace tl {

class Engine;
class Camera;
class MeshRenderer;
class SkinnedMeshRenderer;
class DirectionalLight;
class BlobShadow;
class TrailRenderer;
class ParticleSystem;
class Mesh;
class Object;

class Scene3DRenderer {
public:
    Scene3DRenderer() = default;
    ~Scene3DRenderer();
    Scene3DRenderer(const Scene3DRenderer&) = delete;
    Scene3DRenderer& operator=(const Scene3DRenderer&) = delete;

    // Needs the current context; false with `error` when a shader does not build.
    bool init(std::string& error);
    void draw(Engine& engine, const RenderTarget& screen);

private:
    struct Drawn {
        const MeshRenderer* renderer;
        const SkinnedMeshRenderer* skinned;  // the same renderer when skinned
        Mat4 world;
        Vec3 centre;
        float radius;
        float distance = 0;  // from the camera, for see-through ones
    };
    struct EffectVertex {
        Vec3 position;
        Vec4 color;
        Vec3 shape;  // u, v, look (+ 10 when it adds light)
    };

    // A variant of the surface shader and where its uniforms are.
    struct Surface {
        gl::Program program;
        GLint view_proj = -1, model = -1, normal = -1, skinned = -1, bones = -1, color = -1, emission = -1,
              surface = -1, light_dir = -1, light_color = -1, sky = -1, ground = -1, eye = -1, fog = -1,
              fog_range = -1;
        bool build(const char* name, const char* define, std::string& error);
    };

    // Smoothed edges where they show most: round the players and the small round things
    // (balls, cones) of the screen's cameras, the picture there is copied aside and drawn
    // back through an edge-smoothing pass. A pass over the whole screen would cost the
    // software renderer as much again as the view itself.
    struct Smoothing {
        GLuint copy = 0;  // a texture of the screen's size the regions are copied into
        int width = 0, height = 0;
        gl::Tie context;  // the GL context it was made in
    };
    Smoothing smooth_;
    gl::Program smoother_;
    GLint u_smooth_rect_ = -1;
    std::vector<Vec4> smooth_regions_;  // this frame's: x0, y0, x1, y1 in pixels, lower-left origin
    void note_smoothing(const std::vector<Drawn*>& solid, const Mat4& view_proj, int width, int height);
    void smooth(const RenderTarget& screen);
    void release_smoothing();

    void collect(Object& o, const Mat4& parent);
    void draw_camera(const Camera& camera, const RenderTarget& screen, double now);
    void draw_mesh(const Drawn& d, const Surface& s);
    void build_effects(const Camera& camera, double now);
    const Mat4& world_of(const Object& o);
    void upload(const Mesh& mesh);

    Surface surfaces_[3];  // by Shading
    gl::Program effects_, sky_;
    GLint u_fx_view_proj_ = -1;
    GLint u_sky_inverse_ = -1, u_sky_horizon_ = -1, u_sky_top_ = -1;
    GLuint fx_vao_ = 0, fx_vbo_ = 0, sky_vao_ = 0;
    size_t fx_capacity_ = 0;
    gl::Tie context_;

    // This frame's scene.
    std::vector<const Camera*> cameras_;
    std::vector<Drawn> drawn_;
    std::vector<const BlobShadow*> shadows_;
    std::vector<const TrailRenderer*> trails_;
    std::vector<const ParticleSystem*> particles_;
    const DirectionalLight* light_ = nullptr;
    std::unordered_map<uint32_t, Mat4> world_;  // by object slot: each object's matrix, once
    std::vector<EffectVertex> fx_;
    std::vector<Mat4> bones_;
    // What the bound surface shader holds already.
    void forget_sent();
    const void* bones_sent_ = nullptr;  // whose bones
    int skinned_sent_ = -1;
    bool material_sent_ = false;
    Vec4 sent_color_{0}, sent_emission_{0}, sent_surface_{0};
};

}  // namespace tl
