#pragma once
// Draws a frame's UI mesh (see ui/mesh.h) with one shader per kind of shape (UiShader):
// signed-distance text, rounded and soft-edged shapes, pictures and plain colour that
// blend, each clipped to its screen rectangle, and opaque pictures.
#include <string>

#include "platform/gpu/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/mesh.h"

namespace tl {


class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current context. False (with `error`) when the shader fails.
    bool init(std::string& error);
    // The mesh is in logical screen pixels of `screen` size; `white` is where its plain
    // colour lies. The scissor test stays as the caller set it.
    void draw(const UiMesh& mesh, const RenderTarget& target, Vec2 screen, const WhitePoint& white);

private:
    struct Shader {
        gl::Program program;
        GLint u_screen = -1, u_texture = -1, u_scale = -1;
    };
    Shader shaders_[kUiShaderCount];  // by UiShader
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    UiDrawList list_;  // this frame's visible parts
    gl::Tie context_;
};

}  // namespace tl
