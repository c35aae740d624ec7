/*
 * Draws the 3D scene for each enabled camera with OpenGL. A draw walks the live object tree once,
 * gathering meshes, cameras, a light, shadows, trails and particles together with their world
 * matrices, then draws every camera from those shared lists. Within a camera the order is solid
 * meshes, sky, effects, then see-through meshes, because each step relies on the depth or colour
 * left by the ones before it. Cameras that draw to the screen also note regions whose edges are
 * smoothed once all cameras are done. init must succeed, with a context current, before the first
 * draw.
 */
#include "platform/render/scene3d_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/gpu/texture.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"

namespace tl {

namespace {

// The material and the light, read by whichever stage does the shading: the vertex stage
// for VERTEX and UNLIT, the pixel stage for PIXEL.
const char* kLightUniforms = R"(
uniform vec4 u_color;
uniform vec3 u_emission;
uniform vec4 u_surface;    // specular, shininess, rim
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_eye;
uniform vec4 u_fog;        // colour, and how thick
uniform vec2 u_fog_range;  // where it starts and where it is full
)";

// One source, three ways of shading (see Material): the prefix defines PIXEL, VERTEX or
// UNLIT. The software renderer runs vertex work on one thread and pixel work on all of
// them, so per-pixel lighting keeps the vertex stage lean and the cheap ways do all their
// work per vertex.
const char* kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_bone;
uniform mat4 u_view_proj;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform int u_skinned;
uniform mat4 u_bones[24];
#ifdef PIXEL
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
#else
out vec4 v_color;
#endif
void main() {
    vec4 world;
    vec3 normal;
    if (u_skinned != 0) {
        // One bone, or two blended (see bone_pair): first + 32 * second + 1024 * step.
        float code = floor(a_bone + 0.5);
        float blend = floor(code / 1024.0) / 255.0;
        mat4 m = u_bones[int(mod(code, 32.0))];
        if (blend > 0.0) m = m * (1.0 - blend) + u_bones[int(mod(floor(code / 32.0), 32.0))] * blend;
        world = m * vec4(a_position, 1.0);
        normal = mat3(m) * a_normal;
    } else {
        world = u_model * vec4(a_position, 1.0);
        normal = u_normal_matrix * a_normal;
    }
    gl_Position = u_view_proj * world;
#ifdef PIXEL
    v_world = world.xyz;
    v_normal = normal;
    v_color = a_color;
#else
    vec4 base = a_color * u_color;
    vec3 c = base.rgb + u_emission;
    float dist = length(u_eye - world.xyz);
#ifdef VERTEX
    vec3 n = normalize(normal);
    vec3 l = -u_light_dir;
    vec3 v = (u_eye - world.xyz) / max(dist, 1e-4);
    float ndl = dot(n, l);
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    c = base.rgb * (ambient + u_light_color * clamp(ndl * 0.75 + 0.25, 0.0, 1.0)) + u_emission;
    if (u_surface.x > 0.0)
        c += u_light_color * (u_surface.x * pow(max(dot(n, normalize(l + v)), 0.0), u_surface.y) * step(0.0, ndl));
    float edge = 1.0 - max(dot(n, v), 0.0);
    c += u_sky * (u_surface.z * edge * edge * edge);
#endif
    float haze = u_fog.a * clamp((dist - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
    v_color = vec4(mix(c, u_fog.rgb, haze), base.a);
#endif
}
)";

// Soft, friendly light: hemisphere ambient, a wrapped diffuse so the shadow side never
// goes black, a highlight, a rim of sky light on the silhouette, and haze with distance.
const char* kLitFragment = R"(
#ifdef PIXEL
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
out vec4 o_color;
void main() {
    vec4 base = v_color * u_color;
    vec3 n = normalize(v_normal);
    vec3 l = -u_light_dir;
    vec3 to_eye = u_eye - v_world;
    float dist = length(to_eye);
    vec3 v = to_eye / max(dist, 1e-4);
    float ndl = dot(n, l);
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 c = base.rgb * (ambient + u_light_color * clamp(ndl * 0.75 + 0.25, 0.0, 1.0)) + u_emission;
    if (u_surface.x > 0.0)
        c += u_light_color * (u_surface.x * pow(max(dot(n, normalize(l + v)), 0.0), u_surface.y) * step(0.0, ndl));
    float edge = 1.0 - max(dot(n, v), 0.0);
    c += u_sky * (u_surface.z * edge * edge * edge);
    float haze = u_fog.a * clamp((dist - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
    o_color = vec4(mix(c, u_fog.rgb, haze), base.a);
}
#else
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
#endif
)";

// Passes position, colour and shape straight through: build_effects has already placed the corners
// in world space, so there is no model matrix. In a_shape, xy is the place within the quad or
// ribbon, from -1 to 1, and z is the look number the pixel stage switches on.
const char* kEffectsVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec3 a_shape;
uniform mat4 u_view_proj;
out vec4 v_color;
out vec3 v_shape;
void main() {
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Every see-through effect in one shader, by look: 0 ribbon, 1 soft blob, 2 drop, 3 glint,
// 4 shadow; 10 and above add light instead of covering. Output is premultiplied.
const char* kEffectsFragment = R"(#version 330 core
in vec4 v_color;
in vec3 v_shape;
out vec4 o_color;
void main() {
    vec2 uv = v_shape.xy;
    float look = v_shape.z;
    bool adds = look >= 9.5;
    if (adds) look -= 10.0;
    int mode = int(look + 0.5);
    float r2 = dot(uv, uv);
    float a;
    if (mode == 0) {
        a = 1.0 - uv.y * uv.y;
    } else if (mode == 1) {
        a = clamp(1.0 - r2, 0.0, 1.0);
        a *= a;
    } else if (mode == 2) {
        float width = mix(0.3, 1.0, clamp(uv.y * 0.5 + 0.5, 0.0, 1.0));
        float d = length(vec2(uv.x / width, uv.y));
        a = clamp((1.0 - d) * 3.0, 0.0, 1.0);
    } else if (mode == 3) {
        float rays = max(0.0, 1.0 - abs(uv.x) * 7.0) * (1.0 - abs(uv.y)) +
                     max(0.0, 1.0 - abs(uv.y) * 7.0) * (1.0 - abs(uv.x));
        a = clamp(exp(-r2 * 9.0) + rays, 0.0, 1.0);
    } else {
        a = 1.0 - smoothstep(0.25, 1.0, sqrt(r2));
    }
    float alpha = v_color.a * a;
    if (alpha < 0.003) discard;
    o_color = vec4(v_color.rgb * alpha, adds ? 0.0 : alpha);
}
)";

// The view ray through each corner of a screen-covering triangle; rays interpolate
// linearly across the screen, so each pixel only normalizes its own.
const char* kSkyVertex = R"(#version 330 core
uniform mat4 u_inverse;
out vec3 v_ray;
void main() {
    vec2 corners[3] = vec2[](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
    vec2 ndc = corners[gl_VertexID];
    vec4 a = u_inverse * vec4(ndc, -1.0, 1.0);
    vec4 b = u_inverse * vec4(ndc, 1.0, 1.0);
    v_ray = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(ndc, 0.9999, 1.0);  // just inside the far plane: only where nothing stands
}
)";

// Blends by the height of the normalized ray, not by the screen row, so the horizon stays put when
// the camera tilts. A level ray has y = 0, which lies 0.05 / 0.8 = 0.0625 of the way through the
// range; smoothstep turns that into about 0.011, almost pure horizon colour.
const char* kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_horizon;
uniform vec3 u_top;
out vec4 o_color;
void main() {
    float t = smoothstep(-0.05, 0.75, v_ray.y * inversesqrt(dot(v_ray, v_ray)));
    o_color = vec4(mix(u_horizon, u_top, t), 1.0);
}
)";

// Smooths the 3D view's edges after it is drawn: where the brightness round a pixel
// changes sharply, the pixel is averaged along the edge (across it the picture stays
// sharp); flat parts are copied as they are.
const char* kSmoothVertex = R"(#version 330 core
uniform vec4 u_rect;  // x0, y0, x1, y1 on the screen, -1 to 1
void main() {
    vec2 corner = vec2(gl_VertexID % 2, gl_VertexID / 2);
    gl_Position = vec4(mix(u_rect.xy, u_rect.zw, corner), 0.0, 1.0);
}
)";

// An example: brightness 0.2 at the pixel and at three neighbours, 0.8 above. The range 0.6 passes
// the threshold of 0.096, the upper neighbour is chosen, and amount is (0.35 - 0.2) / 0.6 = 0.25,
// so 0.25 * 0.25 * 0.5, about 3 percent, is mixed in. A lone pixel unlike all four equal
// neighbours reaches amount 1 and takes half. Reads are clamped to the texture's edge.
const char* kSmoothFragment = R"(#version 330 core
uniform sampler2D u_picture;
out vec4 o_color;
float bright(vec3 c) { return dot(c, vec3(0.3, 0.59, 0.11)); }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 top = textureSize(u_picture, 0) - 1;
    vec3 m = texelFetch(u_picture, p, 0).rgb;
    vec3 n = texelFetch(u_picture, min(p + ivec2(0, 1), top), 0).rgb;
    vec3 s = texelFetch(u_picture, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
    vec3 e = texelFetch(u_picture, min(p + ivec2(1, 0), top), 0).rgb;
    vec3 w = texelFetch(u_picture, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
    float lm = bright(m), ln = bright(n), ls = bright(s), le = bright(e), lw = bright(w);
    float low = min(lm, min(min(ln, ls), min(le, lw))), high = max(lm, max(max(ln, ls), max(le, lw)));
    float range = high - low;
    if (range < max(0.05, high * 0.12)) {
        o_color = vec4(m, 1.0);
        return;
    }
    // Across the edge, towards the side that differs more, by how far the pixel stands
    // out of its neighbours' average: a staircase step blends into the one beside it.
    bool level = abs(ln + ls - 2.0 * lm) >= abs(le + lw - 2.0 * lm);
    vec3 other = level ? (abs(ln - lm) >= abs(ls - lm) ? n : s) : (abs(le - lm) >= abs(lw - lm) ? e : w);
    float amount = clamp(abs((ln + ls + le + lw) * 0.25 - lm) / range, 0.0, 1.0);
    o_color = vec4(mix(m, other, amount * amount * 0.5), 1.0);
}
)";

// A mesh's copy on the graphics card; dropped without deleting once its context is gone.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    // The context the three names were made in. The same numbers may name other objects in another
    // context, so the destructor deletes only while this one is current.
    gl::Tie context;
    GpuMesh() = default;
    // The destructor frees the GL names, so a copy would free them twice; the object is shared
    // through a shared_ptr instead.
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh() {
        if (!context.is_current()) return;
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }
};

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The six planes of a view-projection's frustum, for sphere tests.
struct Frustum {
    Vec4 planes[6];
    // Each plane is a sum or difference of rows of the matrix: row 3 plus row 0, for instance,
    // says clip w + x >= 0, the left side. GLM stores columns, hence the transpose to reach rows.
    // Dividing by the normal's length turns plane values into world distances, which sees needs in
    // order to compare them with a radius.
    explicit Frustum(const Mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    // Rejects a sphere only when it lies wholly outside one plane. A sphere near a corner of the
    // frustum can pass without being visible, which costs a draw but loses nothing from the
    // picture.
    bool sees(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// What every surface shader hears once per camera.
struct Lighting {
    // light_dir is the way the light travels, and the shaders negate it to point towards the
    // light. It must have length 1, since they use it in dot products without normalizing it.
    Vec3 light_dir, light_color, sky, ground;
    Vec4 fog;
    Vec2 fog_range;
};

// The lengths of the first three columns are the scales along the local axes. Taking the largest
// keeps a bounding sphere big enough under uneven scale: scales of 1, 2 and 1 give 2.
float max_scale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

}  // namespace

Scene3DRenderer::~Scene3DRenderer() {
    // With another context current, or none, the names held here mean nothing, so they are left
    // alone.
    if (!context_.is_current()) return;
    release_smoothing();
    if (fx_vbo_) glDeleteBuffers(1, &fx_vbo_);
    if (fx_vao_) glDeleteVertexArrays(1, &fx_vao_);
    if (sky_vao_) glDeleteVertexArrays(1, &sky_vao_);
}

// Builds one of the three shading variants from the common sources. The version line has to come
// first in GLSL, so the define follows it and the shared text comes after. The light uniforms are
// declared only in the stage that does the shading: the pixel stage for PIXEL, the vertex stage
// otherwise.
bool Scene3DRenderer::Surface::build(const char* name, const char* define, std::string& error) {
    const std::string head = std::string("#version 330 core\n#define ") + define + "\n";
    const std::string vertex = head + "#ifndef PIXEL\n" + kLightUniforms + "#endif\n" + kLitVertex;
    const std::string fragment = head + "#ifdef PIXEL\n" + kLightUniforms + "#endif\n" + kLitFragment;
    if (!program.build(name, vertex.c_str(), fragment.c_str(), error)) return false;
    view_proj = program.uniform("u_view_proj");
    model = program.uniform("u_model");
    normal = program.uniform("u_normal_matrix");
    skinned = program.uniform("u_skinned");
    bones = program.uniform("u_bones");
    color = program.uniform("u_color");
    emission = program.uniform("u_emission");
    surface = program.uniform("u_surface");
    light_dir = program.uniform("u_light_dir");
    light_color = program.uniform("u_light_color");
    sky = program.uniform("u_sky");
    ground = program.uniform("u_ground");
    eye = program.uniform("u_eye");
    fog = program.uniform("u_fog");
    fog_range = program.uniform("u_fog_range");
    return true;
}

// Returns false at the first shader that fails, with the reason in error. Each surface is stored
// at the index of its Shading value, and drawing looks it up by the same cast, so a new Shading
// value needs an array slot and a build here.
bool Scene3DRenderer::init(std::string& error) {
    if (!surfaces_[static_cast<int>(Shading::Pixel)].build("3D surface shader (per pixel)", "PIXEL", error)) return false;
    if (!surfaces_[static_cast<int>(Shading::Vertex)].build("3D surface shader (per vertex)", "VERTEX", error)) return false;
    if (!surfaces_[static_cast<int>(Shading::Unlit)].build("3D surface shader (unlit)", "UNLIT", error)) return false;
    if (!effects_.build("3D effects shader", kEffectsVertex, kEffectsFragment, error)) return false;
    if (!sky_.build("sky shader", kSkyVertex, kSkyFragment, error)) return false;
    if (!smoother_.build("edge smoothing shader", kSmoothVertex, kSmoothFragment, error)) return false;
    u_smooth_rect_ = smoother_.uniform("u_rect");
    context_ = gl::Tie::current();
    u_fx_view_proj_ = effects_.uniform("u_view_proj");
    u_sky_inverse_ = sky_.uniform("u_inverse");
    u_sky_horizon_ = sky_.uniform("u_horizon");
    u_sky_top_ = sky_.uniform("u_top");

    glGenVertexArrays(1, &fx_vao_);
    glGenBuffers(1, &fx_vbo_);
    glBindVertexArray(fx_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, fx_vbo_);
    // The attribute numbers and sizes must match the layout lines of kEffectsVertex: 0 position, 1
    // colour, 2 shape. The vertex array remembers them along with the buffer, so drawing only has
    // to bind it.
    const GLsizei stride = sizeof(EffectVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(EffectVertex, shape)));
    // Stays without attributes: the sky and the smoothing pass make their corners from
    // gl_VertexID, yet a core profile still requires some vertex array to be bound for a draw.
    glGenVertexArrays(1, &sky_vao_);
    glBindVertexArray(0);
    return true;
}

// ----- gathering ----------------------------------------------------------------------

void Scene3DRenderer::collect(Object& o, const Mat4& parent) {
    if (!o.active_in_hierarchy()) return;
    const Mat4 world = parent * o.local_matrix();
    world_[o.id().index] = world;
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (auto* r = component_cast<MeshRenderer>(comp)) {
            if (!r->mesh()) continue;
            const Mesh& m = *r->mesh();
            // Must be a second cast within the mesh branch: a skinned renderer is a MeshRenderer
            // too, and both kinds land in one list, told apart by whether this pointer is null.
            auto* skinned = component_cast<SkinnedMeshRenderer>(r);
            // The bounding sphere sits at the middle of the box with half its diagonal as radius.
            // A box from -1 to 1 on each axis gives about 1.73 at scale 1, and about 2.77 with the
            // slack for a skinned mesh.
            const Vec3 mid = (m.bounds_min() + m.bounds_max()) * 0.5f;
            const float extent = glm::length(m.bounds_max() - m.bounds_min()) * 0.5f;
            // A skinned mesh may be posed beyond its bind-pose bounds.
            const float slack = skinned ? 1.6f : 1.0f;
            drawn_.push_back({r, skinned, world, Vec3(world * Vec4(mid, 1)), extent * max_scale(world) * slack});
        } else if (auto* cam = component_cast<Camera>(comp)) {
            cameras_.push_back(cam);
        } else if (auto* light = component_cast<DirectionalLight>(comp)) {
            // The first enabled light met in tree order lights the scene; later ones are ignored.
            if (!light_) light_ = light;
        } else if (auto* shadow = component_cast<BlobShadow>(comp)) {
            shadows_.push_back(shadow);
        } else if (auto* trail = component_cast<TrailRenderer>(comp)) {
            trails_.push_back(trail);
        } else if (auto* fx = component_cast<ParticleSystem>(comp)) {
            particles_.push_back(fx);
        }
    }
    for (Object* ch : o.children()) collect(*ch, world);
}

// Finds matrices the walk has already computed. An object it did not reach, such as a bone in an
// inactive branch, is worked out once from its own chain and then remembered. The key is the slot
// index alone, which is enough because the map is emptied at the start of each draw.
const Mat4& Scene3DRenderer::world_of(const Object& o) {
    auto it = world_.find(o.id().index);
    if (it != world_.end()) return it->second;
    return world_[o.id().index] = o.world_matrix();
}

// ----- drawing ------------------------------------------------------------------------

void Scene3DRenderer::draw(Engine& engine, const RenderTarget& screen) {
    // The lists hold raw pointers to components and are read only during this call; they are
    // emptied here, not at the end, so their contents must not be used between draws.
    cameras_.clear();
    drawn_.clear();
    shadows_.clear();
    trails_.clear();
    particles_.clear();
    light_ = nullptr;
    world_.clear();
    for (Object* root : engine.live_roots()) collect(*root, Mat4(1));
    if (cameras_.empty()) return;
    // Pictures for the UI first, so the screen's raw images show this frame's views.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
        const bool ta = a->target_texture() != nullptr, tb = b->target_texture() != nullptr;
        if (ta != tb) return ta;
        return a->depth() < b->depth();
    });
    const double now = engine.time().time;
    smooth_regions_.clear();
    for (const Camera* camera : cameras_) draw_camera(*camera, screen, now);
    // Waits for all cameras, so that a later camera does not draw over a smoothed picture and
    // regions from different cameras can be merged first.
    if (!smooth_regions_.empty()) smooth(screen);

    // Cameras may have left another framebuffer and viewport bound, and changed depth, culling and
    // blending. Whatever draws next finds the screen target bound and these switches off again.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Picks the parts of the screen worth smoothing: round each skinned figure with bones, and round
// small meshes lit per pixel. Each becomes a pixel rectangle, x0, y0, x1, y1 from the lower left,
// in smooth_regions_. The list gathers over all screen cameras of a draw, and on return no two
// rectangles in it overlap.
void Scene3DRenderer::note_smoothing(const std::vector<Drawn*>& solid, const Mat4& view_proj, int width, int height) {
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // A screen rectangle, in -1 to 1, grown to hold spheres; none once one is behind the eye.
    struct Bounds {
        Vec2 lo{1e9f}, hi{-1e9f};
        bool behind = false;
    };
    auto reach = [&](Bounds& b, const Vec3& centre, float radius) {
        const Vec4 clip = view_proj * Vec4(centre, 1);
        // With a perspective projection, w is the depth in front of the eye. A sphere that reaches
        // the eye has no sensible size after the division by w, so its whole region is given up.
        if (clip.w <= radius) {
            b.behind = true;
            return;
        }
        const Vec2 c(clip.x / clip.w, clip.y / clip.w);
        // The sphere's reach on the screen, a little generous.
        const Vec2 r = glm::abs(Vec2(view_proj[0][0], view_proj[1][1])) * (1.15f * radius / clip.w);
        b.lo = glm::min(b.lo, c - r);
        b.hi = glm::max(b.hi, c + r);
    };
    auto note = [&](const Bounds& b) {
        if (b.behind) return;
        // Maps -1..1 to pixels, rounds outwards and adds a margin of 2. On a screen 1280 wide, a
        // reach from -0.25 to 0.25 gives 480 to 800, then 478 to 802. The clamp below cuts this to
        // the screen, and a rectangle left without area is dropped.
        const Vec4 box{std::floor((b.lo.x + 1) * 0.5f * w) - 2, std::floor((b.lo.y + 1) * 0.5f * h) - 2,
                       std::ceil((b.hi.x + 1) * 0.5f * w) + 2, std::ceil((b.hi.y + 1) * 0.5f * h) + 2};
        const Vec4 clamped{std::max(box.x, 0.0f), std::max(box.y, 0.0f), std::min(box.z, w), std::min(box.w, h)};
        if (clamped.z > clamped.x && clamped.w > clamped.y) smooth_regions_.push_back(clamped);
    };
    std::vector<const Object*> rigs;
    for (const Drawn* d : solid) {
        Bounds b;
        if (d->skinned && !d->skinned->bones().empty()) {
            // A player: round his bones, once for all his parts; the flesh, the head and
            // the boots reach a little past the bones they hang from.
            const Object* root = d->skinned->bones().front().get();
            // A null first bone gives nothing to recognise the figure by, and a known one means
            // another part has already noted the same bones.
            if (!root || std::find(rigs.begin(), rigs.end(), root) != rigs.end()) continue;
            rigs.push_back(root);
            const float flesh = 0.3f * std::max(max_scale(world_of(*root)), 1e-3f);
            for (const auto& bone : d->skinned->bones())
                if (bone) reach(b, Vec3(world_of(*bone)[3]), flesh);
        } else if (d->renderer->material().shading == Shading::Pixel && d->radius < 0.6f) {
            reach(b, d->centre, d->radius);
        } else {
            continue;
        }
        note(b);
    }
    // Overlapping regions become one, so that no pixel is smoothed twice.
    for (bool merged = true; merged;) {
        // Merging grows region i, which may now overlap one already compared, so the search starts
        // over after every merge. Each merge removes one region, so it ends. Rectangles 0,0,10,10
        // and 8,8,20,20 become 0,0,20,20; ones that merely share an edge stay apart.
        merged = false;
        for (size_t i = 0; i < smooth_regions_.size() && !merged; ++i)
            for (size_t j = i + 1; j < smooth_regions_.size() && !merged; ++j) {
                Vec4& a = smooth_regions_[i];
                const Vec4& b = smooth_regions_[j];
                if (a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w) {
                    a = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
                    smooth_regions_.erase(smooth_regions_.begin() + static_cast<long>(j));
                    merged = true;
                }
            }
    }
}

// Copies each region of the finished picture into a texture and draws it back through the
// smoothing shader, since a shader cannot reliably read the framebuffer it is writing. The texture
// is kept between draws and remade when the screen size or the context changes.
void Scene3DRenderer::smooth(const RenderTarget& screen) {
    if (!smoother_) return;
    // The old name belongs to a context that is not current, so it is forgotten without a delete;
    // the next test then makes a new texture.
    if (smooth_.copy && !smooth_.context.is_current()) smooth_ = {};
    if (!smooth_.copy || smooth_.width != screen.width || smooth_.height != screen.height) {
        release_smoothing();
        glGenTextures(1, &smooth_.copy);
        glBindTexture(GL_TEXTURE_2D, smooth_.copy);
        // Colour only: a window's own buffer (the browser's canvas) may have no alpha to copy.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, screen.width, screen.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        smooth_.width = screen.width;
        smooth_.height = screen.height;
        smooth_.context = gl::Tie::current();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, screen.width, screen.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, smooth_.copy);
    smoother_.use();
    glBindVertexArray(sky_vao_);
    for (const Vec4& r : smooth_regions_) {
        // A pixel more all round than is drawn: the pass reads each pixel's neighbours.
        const GLint x = std::max(0, static_cast<GLint>(r.x) - 1), y = std::max(0, static_cast<GLint>(r.y) - 1);
        const GLint x1 = std::min(screen.width, static_cast<GLint>(r.z) + 1), y1 = std::min(screen.height, static_cast<GLint>(r.w) + 1);
        // Pixels land at the same coordinates in the texture as on the screen, which is why the
        // shader can fetch with gl_FragCoord directly.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, x1 - x, y1 - y);
        const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
        // Back from pixels to -1..1 for the vertex stage: on a width of 1280, x = 480 gives 480 /
        // 1280 * 2 - 1 = -0.25.
        glUniform4f(u_smooth_rect_, r.x / sw * 2 - 1, r.y / sh * 2 - 1, r.z / sw * 2 - 1, r.w / sh * 2 - 1);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
}

void Scene3DRenderer::release_smoothing() {
    // Resetting the record also clears its size and context, so smooth sees that there is no
    // texture and makes one.
    if (smooth_.copy && smooth_.context.is_current()) glDeleteTextures(1, &smooth_.copy);
    smooth_ = {};
}

// Draws one camera's view into its texture or the screen, using the lists draw has gathered. A
// target that cannot be bound skips this camera only.
void Scene3DRenderer::draw_camera(const Camera& camera, const RenderTarget& screen, double now) {
    int width = screen.width, height = screen.height;
    if (const auto& target = camera.target_texture()) {
        if (!target->bind_target()) return;
        width = target->width();
        height = target->height();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    }
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask, so it must be on before the clear below or the old depth would
    // stay.
    glDepthMask(GL_TRUE);
    // A sky paints every pixel anyway.
    if (camera.clears_color() && !camera.has_sky()) {
        const Color bg = camera.background();
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The max keeps a target of height 0 from dividing by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Mat4 view = camera.view_matrix();
    const Mat4 view_proj = camera.projection_matrix(aspect) * view;
    const Vec3 eye = camera.object().position();
    const Frustum frustum(view_proj);
    const uint32_t mask = camera.culling_mask();

    // Solid surfaces by shading (lit per pixel first: they stand in front of the cheap
    // background), nearest first, so that hidden pixels are never shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the view mirrors z: counter-clockwise faces show clockwise
    glDisable(GL_BLEND);
    Lighting lighting;
    // Without a light in the scene: from above, over the shoulder of a camera looking -z.
    lighting.light_dir = glm::normalize(Vec3(-0.3f, -1.0f, -0.5f));
    lighting.light_color = Vec3(0.8f);
    lighting.sky = Vec3(0.55f, 0.6f, 0.68f);
    lighting.ground = Vec3(0.35f, 0.38f, 0.3f);
    if (light_) {
        lighting.light_dir = glm::normalize(light_->direction());
        lighting.light_color = rgb(light_->color()) * light_->intensity();
        lighting.sky = rgb(light_->sky_ambient());
        lighting.ground = rgb(light_->ground_ambient());
    }
    const Color fog = camera.fog_color();
    lighting.fog = Vec4(fog.r, fog.g, fog.b, camera.fog_amount());
    lighting.fog_range = camera.fog_range();
    // Uniform values belong to a program, so each of the three gets the camera's values once here,
    // and the mesh loops can switch between them without sending these again.
    for (Surface& sf : surfaces_) {
        sf.program.use();
        glUniformMatrix4fv(sf.view_proj, 1, GL_FALSE, &view_proj[0][0]);
        glUniform3fv(sf.light_dir, 1, &lighting.light_dir[0]);
        glUniform3fv(sf.light_color, 1, &lighting.light_color[0]);
        glUniform3fv(sf.sky, 1, &lighting.sky[0]);
        glUniform3fv(sf.ground, 1, &lighting.ground[0]);
        glUniform3fv(sf.eye, 1, &eye[0]);
        glUniform4fv(sf.fog, 1, &lighting.fog[0]);
        glUniform2fv(sf.fog_range, 1, &lighting.fog_range[0]);
    }

    // These point into drawn_, so nothing may be added to it until this camera is done. The
    // distance is written into the shared entries and is worked out again for every camera.
    std::vector<Drawn*> solid, see_through;
    for (Drawn& d : drawn_) {
        // The layer picks one of 32 mask bits: layer 3 tests the value 8.
        if (!(mask & (1u << (d.renderer->layer() & 31))) || !frustum.sees(d.centre, d.radius)) continue;
        // The parts of one player share a distance (their first bone's), so they draw
        // together with their bones sent once.
        const Object* root_bone = d.skinned && !d.skinned->bones().empty() ? d.skinned->bones().front().get() : nullptr;
        d.distance = glm::distance(root_bone ? Vec3(world_of(*root_bone)[3]) : d.centre, eye);
        (d.renderer->material().transparent ? see_through : solid).push_back(&d);
    }
    std::stable_sort(solid.begin(), solid.end(), [](const Drawn* a, const Drawn* b) {
        const auto sa = a->renderer->material().shading, sb = b->renderer->material().shading;
        // Groups by shading first, which keeps program switches few, and sorts by distance within
        // a group. The order of the groups is that of the Shading values, so reordering that enum
        // changes what is drawn first.
        return sa != sb ? sa < sb : a->distance < b->distance;
    });
    if (!camera.target_texture()) note_smoothing(solid, view_proj, width, height);
    // Starts at null so that the first mesh of every camera binds its program and forgets what was
    // sent; the loop above has left another program in use.
    const Surface* bound = nullptr;
    for (const Drawn* d : solid) {
        const Surface& sf = surfaces_[static_cast<int>(d->renderer->material().shading)];
        if (&sf != bound) {
            sf.program.use();
            bound = &sf;
            forget_sent();
        }
        draw_mesh(*d, sf);
    }

    // The sky last, on the far plane, where nothing covers it.
    if (camera.clears_color() && camera.has_sky()) {
        glDepthMask(GL_FALSE);
        // The sky triangle runs counter-clockwise on the screen, which counts as a back face under
        // the clockwise rule set above, so culling would remove it.
        glDisable(GL_CULL_FACE);
        sky_.use();
        // Takes screen corners back to world space at the near and far planes; their difference is
        // the view ray the shader colours by.
        const Mat4 inverse = glm::inverse(view_proj);
        glUniformMatrix4fv(u_sky_inverse_, 1, GL_FALSE, &inverse[0][0]);
        const Vec3 horizon = rgb(camera.background()), top = rgb(camera.sky_top());
        glUniform3fv(u_sky_horizon_, 1, &horizon[0]);
        glUniform3fv(u_sky_top_, 1, &top[0]);
        glBindVertexArray(sky_vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Effects lie over the solid world and do not hide each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Shadows, trails and particles are not sorted by their own layers: they appear for a camera
    // whose mask includes layer 0, and for no other.
    if (mask & 1u) {
        build_effects(camera, now);
        if (!fx_.empty()) {
            effects_.use();
            glUniformMatrix4fv(u_fx_view_proj_, 1, GL_FALSE, &view_proj[0][0]);
            // The effects shader outputs colour already multiplied by alpha, hence the factor ONE.
            // Looks of 10 and above write alpha 0, so nothing of the background is taken away and
            // their colour is simply added; one blend mode thus serves both kinds in a single
            // draw.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(fx_vao_);
            glBindBuffer(GL_ARRAY_BUFFER, fx_vbo_);
            const size_t bytes = fx_.size() * sizeof(EffectVertex);
            // The buffer grows to twice the need, so a slowly rising count does not reallocate
            // each time: 10,000 bytes needed makes room for 20,000. It is never shrunk, and only
            // the bytes in use are written and drawn.
            if (bytes > fx_capacity_) {
                fx_capacity_ = bytes * 2;
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx_capacity_), nullptr, GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), fx_.data());
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls effects slightly towards the viewer in depth, so that shadows lying just above
            // the ground do not flicker against it.
            glPolygonOffset(-1, -1);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(fx_.size()));
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }

    if (!see_through.empty()) {
        // Farthest first, because blending needs what lies behind to be in the picture already.
        // Whole meshes are ordered by one distance each, so those that pass through one another
        // are not sorted by pixel.
        std::sort(see_through.begin(), see_through.end(), [](const Drawn* a, const Drawn* b) { return a->distance > b->distance; });
        glEnable(GL_CULL_FACE);
        // The surface shaders output plain colour, not multiplied by alpha, so the source factor
        // differs from that of the effects.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const Drawn* d : see_through) {
            const Surface& sf = surfaces_[static_cast<int>(d->renderer->material().shading)];
            sf.program.use();
            forget_sent();
            draw_mesh(*d, sf);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Makes the mesh's GPU copy if it has none, if the copy belongs to another context, or if the
// mesh's version has moved on. A changed mesh must therefore report a new version, or the old
// shape keeps being drawn. The copy hangs on the mesh itself, so renderers sharing a mesh share
// one upload.
void Scene3DRenderer::upload(const Mesh& mesh) {
    auto* gpu = static_cast<GpuMesh*>(mesh.gpu.get());
    if (gpu && gpu->context == context_ && mesh.gpu_version == mesh.version()) return;
    auto fresh = std::make_shared<GpuMesh>();
    fresh->context = context_;
    fresh->count = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ibo);
    glBindVertexArray(fresh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, fresh->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so that array has to be bound before
    // this line.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, bone)));
    // Assigning lets go of the previous copy, whose destructor frees its buffers once nobody else
    // holds it.
    mesh.gpu = fresh;
    mesh.gpu_version = mesh.version();
}

// The remembered values describe the uniforms of one program, so this must be called whenever
// another is put to use; otherwise draw_mesh would skip values the new program has not received.
// The -1 matches neither the skinned (1) nor the rigid (0) state.
void Scene3DRenderer::forget_sent() {
    bones_sent_ = nullptr;
    skinned_sent_ = -1;
    material_sent_ = false;
}

void Scene3DRenderer::draw_mesh(const Drawn& d, const Surface& sf) {
    const Mesh& mesh = *d.renderer->mesh();
    if (mesh.indices.empty()) return;
    upload(mesh);
    const auto* gpu = static_cast<const GpuMesh*>(mesh.gpu.get());
    if (d.skinned) {
        // The parts of one player share their bones: send them once.
        const auto& bones = d.skinned->bones();
        const void* whose = bones.empty() ? nullptr : bones.front().get();
        // Bones are recognised by the first one alone, so parts that share it must also share the
        // rest of the list and the inverse bind matrices. Without a first bone there is nothing to
        // compare, and the matrices are sent every time.
        if (whose != bones_sent_ || !whose) {
            const auto& inverse = d.skinned->inverse_bind();
            bones_.resize(bones.size());
            for (size_t i = 0; i < bones.size(); ++i) {
                const Object* b = bones[i].get();
                // The inverse bind matrix takes a vertex from the bind pose into the bone's space,
                // and the bone's world matrix takes it to where the bone is now. A missing bone
                // falls back on the object's own matrix. inverse is read at the same index, so it
                // needs an entry for each live bone.
                bones_[i] = b ? world_of(*b) * inverse[i] : d.world;
            }
            if (skinned_sent_ != 1) glUniform1i(sf.skinned, 1);
            skinned_sent_ = 1;
            if (!bones_.empty()) glUniformMatrix4fv(sf.bones, static_cast<GLsizei>(bones_.size()), GL_FALSE, &bones_[0][0][0]);
            bones_sent_ = whose;
        }
    } else {
        if (skinned_sent_ != 0) glUniform1i(sf.skinned, 0);
        skinned_sent_ = 0;
        // A rigid mesh in between makes the next skinned one send its bones and its switch again.
        bones_sent_ = nullptr;
        glUniformMatrix4fv(sf.model, 1, GL_FALSE, &d.world[0][0]);
        // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching
        // y by 2 multiplies a normal's y by a half. The shader normalizes the result.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(d.world)));
        glUniformMatrix3fv(sf.normal, 1, GL_FALSE, &normal[0][0]);
    }
    // Unchanged values are not sent again: a draw with no new state is cheap.
    const Material& m = d.renderer->material();
    // The unused fourth parts are set to 0 so that whole vectors can be compared with those last
    // sent.
    const Vec4 color(m.color.r, m.color.g, m.color.b, m.color.a), emission(m.emission.r, m.emission.g, m.emission.b, 0),
        surface(m.specular, m.shininess, m.rim, 0);
    if (!material_sent_ || color != sent_color_ || emission != sent_emission_ || surface != sent_surface_) {
        glUniform4fv(sf.color, 1, &color[0]);
        glUniform3fv(sf.emission, 1, &emission[0]);
        glUniform4fv(sf.surface, 1, &surface[0]);
        sent_color_ = color;
        sent_emission_ = emission;
        sent_surface_ = surface;
        material_sent_ = true;
    }
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->count, GL_UNSIGNED_INT, nullptr);
}

// ----- effects ------------------------------------------------------------------------

void Scene3DRenderer::build_effects(const Camera& camera, double now) {
    fx_.clear();
    const Quat rot = camera.object().rotation();
    const Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0), forward = rot * Vec3(0, 0, 1);
    const Vec3 eye = camera.object().position();
    // Spans two triangles round c, with u and v as half-axes, so a quad is twice their length
    // across. The corner numbers from -1 to 1 go along as shape coordinates, from which the shader
    // cuts the outline.
    auto quad = [this](const Vec3& c, const Vec3& u, const Vec3& v, const Vec4& color, float look) {
        const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& k : corners) fx_.push_back({c + u * k.x + v * k.y, color, Vec3(k, look)});
    };

    for (const BlobShadow* s : shadows_) {
        const Vec3 p = Vec3(world_of(s->object())[3]);
        const float ground = s->ground_height();
        // Height above the ground, held at 0 for an object below it. Rising widens and fades the
        // shadow: at height 1 the radius is 1.3 times and the opacity 1 / 2.8, about 0.36 times,
        // that at rest.
        const float h = std::max(p.y - ground, 0.0f);
        const float r = s->radius() * (1 + h * 0.3f);
        const float a = s->opacity() / (1 + h * 1.8f);
        quad({p.x, ground + 0.005f, p.z}, {r, 0, 0}, {0, 0, r}, Vec4(0, 0, 0, a), 4);
    }

    for (const TrailRenderer* t : trails_) {
        const auto& pts = t->points();
        if (pts.empty()) continue;
        struct Node {
            Vec3 p;
            float f;
        };
        std::vector<Node> nodes;
        nodes.reserve(pts.size() + 1);
        const float life = std::max(t->time(), 1e-3f);
        // f is a point's age as a share of the trail's time, held to 0..1: a point 0.2 old in a
        // trail of 0.5 gets 0.4. The floor on life avoids dividing by zero.
        for (const auto& pt : pts) nodes.push_back({pt.position, std::clamp(static_cast<float>(now - pt.time) / life, 0.0f, 1.0f)});
        const Vec3 head = Vec3(world_of(t->object())[3]);
        // Joins the ribbon to where the object is now, with age 0. It is left out when the last
        // point is already there, which would give a segment without length.
        if (glm::distance(head, nodes.back().p) > 1e-4f) nodes.push_back({head, 0});
        if (nodes.size() < 2) continue;
        std::vector<Vec3> sides(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            // The direction at a node runs from its previous to its next neighbour, so adjoining
            // segments meet in one shared edge; at either end the node itself stands in for the
            // missing neighbour.
            const Vec3 along = nodes[std::min(i + 1, nodes.size() - 1)].p - nodes[i > 0 ? i - 1 : 0].p;
            Vec3 side = glm::cross(along, nodes[i].p - eye);
            const float len = glm::length(side);
            // Crossing the path with the line of sight turns the ribbon's flat side to the camera.
            // When the two are parallel, or the neighbours coincide, the cross product vanishes
            // and the camera's right is used instead.
            side = len > 1e-6f ? side / len : right;
            sides[i] = side * (0.5f * (t->start_width() + (t->end_width() - t->start_width()) * nodes[i].f));
        }
        auto color_at = [t](float f) { return rgba(lerp(t->start_color(), t->end_color(), f)); };
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            const Vec3 a0 = nodes[i].p - sides[i], a1 = nodes[i].p + sides[i];
            const Vec3 b0 = nodes[i + 1].p - sides[i + 1], b1 = nodes[i + 1].p + sides[i + 1];
            const Vec4 ca = color_at(nodes[i].f), cb = color_at(nodes[i + 1].f);
            // Shape y runs from -1 to 1 across the ribbon, where the shader's 1 - y * y fades both
            // edges to nothing; look 0 selects that case.
            fx_.push_back({a0, ca, {0, -1, 0}});
            fx_.push_back({a1, ca, {0, 1, 0}});
            fx_.push_back({b1, cb, {0, 1, 0}});
            fx_.push_back({a0, ca, {0, -1, 0}});
            fx_.push_back({b1, cb, {0, 1, 0}});
            fx_.push_back({b0, cb, {0, -1, 0}});
        }
    }

    for (const ParticleSystem* ps : particles_) {
        const ParticleSettings& s = ps->settings();
        for (const Particle& p : ps->particles()) {
            const float f = std::clamp(p.age / p.life, 0.0f, 1.0f);
            Vec4 color = rgba(lerp(s.start_color, s.end_color, f));
            if (s.twinkle) {
                // The sine swings glow between 0.2 and 1, which scales the colour by 0.8 to 1.2
                // and the alpha by glow itself. The particle's phase keeps them from blinking
                // together.
                const float glow = 0.6f + 0.4f * std::sin(static_cast<float>(now) * 17.0f + p.phase * 3.0f);
                color = Vec4(Vec3(color) * (0.7f + 0.5f * glow), color.a * glow);
            }
            // Half the side, going from the full size to end_size times it over the particle's
            // life. Size 0.2 with end_size 0 gives 0.1 at birth and 0.05 halfway.
            const float half = 0.5f * p.size * (1 + (s.end_size - 1) * f);
            switch (s.look) {
                case ParticleLook::Soft: quad(p.position, right * half, up * half, color, 1); break;
                case ParticleLook::Drop: {
                    // Removes the part of the velocity that runs along the view, so the drop is
                    // stretched only by the motion seen on the screen. If hardly any is left, it
                    // points down the picture, which also avoids dividing by a speed near 0.
                    Vec3 v = p.velocity - forward * glm::dot(p.velocity, forward);
                    const float speed = glm::length(v);
                    const Vec3 along = speed > 1e-3f ? v / speed : -up;
                    const Vec3 across = glm::normalize(glm::cross(along, forward));
                    // The stretch grows with speed up to 2.2, reached at speed 4.
                    const float stretch = 1 + std::min(speed * 0.3f, 1.2f);
                    // The motion is the quad's v axis, so the leading end has shape y = 1, where
                    // the shader makes the drop widest; the tail narrows behind it.
                    quad(p.position, across * half * 0.7f, along * half * stretch, color, 2);
                    break;
                }
                case ParticleLook::Star: {
                    // Turns the star at 1.5 radians per unit of time, starting from the particle's
                    // own phase; u and v stay perpendicular, so it spins without changing shape.
                    const float a = p.phase + static_cast<float>(now) * 1.5f;
                    const Vec3 u = right * std::cos(a) + up * std::sin(a);
                    const Vec3 v = up * std::cos(a) - right * std::sin(a);
                    // 13 is look 3, the glint, plus the 10 that makes it add light.
                    quad(p.position, u * half, v * half, color, 13);
                    break;
                }
            }
        }
    }
}

}  // namespace tl
