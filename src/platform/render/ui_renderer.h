#pragma once
// Draws a frame's UI mesh (see ui/mesh.h) with two shaders: one for signed-distance text,
// rounded, soft-edged shapes and pictures that blend, each clipped to its screen
// rectangle; a cheap one for opaque pictures.
#include <string>

#include "platform/render/gl.h"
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
    // The mesh is in logical screen pixels of `screen` size. The scissor test stays as
    // the caller set it.
    void draw(const UiMesh& mesh, const RenderTarget& target, Vec2 screen);

private:
    gl::Program program_;  // text, shapes and pictures that blend
    gl::Program opaque_;   // opaque pictures
    GLint u_opaque_screen_ = -1, u_opaque_texture_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint u_screen_ = -1;
    GLint u_scale_ = -1;
    GLint u_texture_ = -1;
    UiDrawList list_;  // this frame's visible parts
    size_t vbo_capacity_ = 0, ibo_capacity_ = 0;
    unsigned context_ = 0;
};

}  // namespace tl
