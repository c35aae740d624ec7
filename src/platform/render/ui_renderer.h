#pragma once
// Draws a frame's UI mesh (see ui/mesh.h) with one shader: pictures, signed-distance
// text and rounded, soft-edged shapes, each clipped to its screen rectangle.
#include <string>

#include "platform/render/gl.h"
#include "platform/render/renderer.h"

namespace tl {

struct UiMesh;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Needs a current context. False (with `error`) when the shader fails.
    bool init(std::string& error);
    // The mesh is in logical screen pixels of `screen` size.
    void draw(const UiMesh& mesh, const RenderTarget& target, Vec2 screen);

private:
    gl::Program program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint u_screen_ = -1;
    GLint u_scale_ = -1;
    GLint u_texture_ = -1;
    size_t vbo_capacity_ = 0, ibo_capacity_ = 0;
    unsigned context_ = 0;
};

}  // namespace tl
