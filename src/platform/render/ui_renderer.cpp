/*
 * Draws a UI mesh with OpenGL, using one program per shape kind, built from a shared vertex and
 * fragment source. init() compiles the programs and records the vertex layout in a vertex array;
 * it has to succeed before draw() runs. draw() lets visible_parts() turn the mesh into a list of
 * batches, uploads vertices and indices, then issues one draw call per non-empty batch in list
 * order. Program and blend state change only where neighbouring batches need it. The draw list is
 * a member that each non-empty draw refills.
 */
#include "platform/render/ui_renderer.h"

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gpu/texture.h"
#include "platform/ui/mesh.h"

namespace tl {

namespace {

// Maps logical pixels to clip space: with a screen 200 wide, x = 50 becomes 50 / 200 * 2 - 1 =
// -0.5. Y is not flipped, so y = 0 is the lower edge, which matches gl_FragCoord in the clip test.
// The flat outputs take one vertex's value for the whole triangle, so a shape's vertices should
// agree on them.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec2 a_half;
layout(location = 5) in vec2 a_shape;   // radius, softness
layout(location = 7) in vec4 a_clip;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec2 v_half;
flat out vec2 v_shape;
flat out vec4 v_clip;
void main() {
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_half = a_half;
    v_shape = a_shape;
    v_clip = a_clip;
}
)";

// One source for every kind of shape (UiShader), specialised by KIND, so that a pixel
// runs only its own kind's work: the software renderer runs every branch of a shader.
const char* kFragment = R"(
#define OPAQUE 0
#define OPAQUE_PLAIN 1
#define PICTURE 2
#define PLAIN 3
#define TEXT 4
#define ROUNDED 5
#define ROUNDED_PLAIN 6
#define SOFT 7
#define SOFT_PLAIN 8
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec2 v_half;
flat in vec2 v_shape;
flat in vec4 v_clip;
uniform sampler2D u_texture;
uniform float u_scale;  // target pixels per logical pixel
out vec4 o_color;
float rounded_box(vec2 p, vec2 half_size, float radius) {
    vec2 q = abs(p) - half_size + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
#if KIND == OPAQUE
    o_color = vec4((texture(u_texture, v_uv) * v_color).rgb, 1.0);
#elif KIND == OPAQUE_PLAIN
    o_color = vec4(v_color.rgb, 1.0);
#else
    vec2 frag = gl_FragCoord.xy / u_scale;
    if (frag.x < v_clip.x || frag.y < v_clip.y || frag.x > v_clip.z || frag.y > v_clip.w) discard;
#if KIND == TEXT
    float d = texture(u_texture, v_uv).r;
    float w = max(fwidth(d), 1e-4) * 0.7;
    vec4 color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, d));
#elif KIND == PICTURE || KIND == ROUNDED || KIND == SOFT
    vec4 color = texture(u_texture, v_uv) * v_color;
#else
    vec4 color = v_color;
#endif
#if KIND >= ROUNDED
    float radius = min(v_shape.x, min(v_half.x, v_half.y));
    float sd = rounded_box(v_local, v_half, radius);
#if KIND >= SOFT
    color.a *= 1.0 - smoothstep(-v_shape.y, v_shape.y, sd);
#else
    float aa = max(fwidth(sd), 1e-4);
    color.a *= clamp(0.5 - sd / aa, 0.0, 1.0);
#endif
#endif
    if (color.a <= 0.0) discard;
    o_color = color;
#endif
}
)";

}  // namespace

// GL names mean something only in the context that made them; deleting them under another context
// could free unrelated objects with the same numbers. Names are still 0 if init() failed while
// building a program.
UiRenderer::~UiRenderer() {
    if (context_.is_current()) {
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
    }
}

bool UiRenderer::init(std::string& error) {
    for (int kind = 0; kind < kUiShaderCount; ++kind) {
        // GLSL wants #version first, so the KIND define is spliced in after it and kFragment
        // carries no version line. The number is the UiShader value and must agree with the
        // defines in kFragment, whose order also matters: tests such as KIND >= ROUNDED rely on
        // it.
        const std::string source = "#version 330 core\n#define KIND " + std::to_string(kind) + "\n" + kFragment;
        Shader& shader = shaders_[kind];
        if (!shader.program.build("UI shader " + std::to_string(kind), kVertex, source.c_str(), error)) return false;
        // A kind that does not use a uniform, as PLAIN does not use u_texture, may get a negative
        // location; draw() checks for that on the texture and scale.
        shader.u_screen = shader.program.uniform("u_screen");
        shader.u_texture = shader.program.uniform("u_texture");
        shader.u_scale = shader.program.uniform("u_scale");
    }
    // Remembers the context that owns the names generated next, for the destructor's check.
    context_ = gl::Tie::current();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the vertex array, so it is made while vao_ is bound.
    // The array buffer is captured by each glVertexAttribPointer call instead, so it must be bound
    // before attr() runs.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(UiVertex);
    auto attr = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, normalized, stride, reinterpret_cast<const void*>(offset));
    };
    attr(0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position));
    attr(1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv));
    // Normalized bytes: 255 arrives in the shader as 1.0.
    attr(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, color));
    attr(3, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, local));
    attr(4, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, half_size));
    // Reads two floats starting at radius, so the softness must sit directly after it in UiVertex.
    attr(5, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, radius));
    attr(7, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, clip));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::draw(const UiMesh& mesh, const RenderTarget& target, Vec2 screen, const WhitePoint& white) {
    // Returns before touching any GL state or the draw list.
    if (mesh.indices.empty()) return;
    visible_parts(mesh, screen, white, list_);
    // Textures first: making a GL texture (or a render target's framebuffer) binds things.
    std::vector<GLuint> names;
    names.reserve(list_.batches.size());
    // names[i] belongs to batches[i]; a batch without a texture gets name 0.
    for (const UiBatch& batch : list_.batches) names.push_back(batch.texture ? batch.texture->gl_texture() : 0);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are straight (not premultiplied); the target keeps an opaque alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);

    // Uniform values belong to a program, so each one is made current to receive this frame's
    // screen size and scale. Doing it up front leaves the batch loop with nothing but program
    // switches.
    for (Shader& shader : shaders_) {
        shader.program.use();
        glUniform2f(shader.u_screen, screen.x, screen.y);
        if (shader.u_scale >= 0) glUniform1f(shader.u_scale, target.scale);
        if (shader.u_texture >= 0) glUniform1i(shader.u_texture, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // Matches no kind, so the first drawn batch selects its program and sets blending explicitly.
    int current = -1;

    glBindVertexArray(vao_);
    // The buffer holds the mesh's vertices followed by the list's extra ones. With 100 mesh
    // vertices and 4 extra, the extra ones have indices 100 to 103.
    const size_t own = mesh.vertices.size() * sizeof(UiVertex);
    const size_t vbytes = own + list_.extra.size() * sizeof(UiVertex);
    const size_t ibytes = list_.indices.size() * sizeof(uint32_t);
    // Each frame's data goes to fresh storage: writing into the storage the last frame
    // drew from would have the driver copy all of it first (the software renderer does).
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A null pointer allocates without filling; the two parts are then written separately.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(own), mesh.vertices.data());
    if (!list_.extra.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(own), static_cast<GLsizeiptr>(vbytes - own),
                        list_.extra.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), list_.indices.data(), GL_STREAM_DRAW);

    for (size_t i = 0; i < list_.batches.size(); ++i) {
        const UiBatch& batch = list_.batches[i];
        // Skipped before the program switch, so an empty batch causes no state change.
        if (batch.index_count == 0) continue;
        const int kind = static_cast<int>(batch.shader);
        if (kind != current) {
            // Blending is touched only when crossing between opaque and blended kinds: PICTURE to
            // TEXT changes just the program, while OPAQUE to PLAIN also enables blending.
            if (current < 0 || is_opaque(batch.shader) != is_opaque(static_cast<UiShader>(current))) {
                if (is_opaque(batch.shader)) {
                    glDisable(GL_BLEND);
                } else {
                    glEnable(GL_BLEND);
                }
            }
            current = kind;
            shaders_[kind].program.use();
        }
        glBindTexture(GL_TEXTURE_2D, names[i]);
        // The last argument is a byte offset into the bound index buffer: first_index 6 becomes
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(batch.first_index) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    // Blending ends disabled, but the framebuffer, viewport, program and last texture stay bound,
    // and depth test and culling stay off; callers that need other values must set them again.
    glDisable(GL_BLEND);
}

}  // namespace tl
