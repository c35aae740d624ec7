#pragma once
// A perspective camera looking along its object's forward axis (+z), up along its up axis.
// Cameras draw in the order of their depth, lowest first, before the UI. A camera with a
// target texture draws into that texture instead of the screen (a model shown inside a
// popup through a raw image).
#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

// A picture a camera draws into, which the UI can show.
class RenderTexture {
public:
    RenderTexture(int width, int height) : width_(width), height_(height) {}
    int width() const { return width_; }
    int height() const { return height_; }

    // The renderer's framebuffer and colour texture, made on first use.
    mutable std::shared_ptr<void> gpu;

private:
    int width_, height_;
};

class Camera : public ComponentT<Camera> {
public:
    // Vertical field of view in degrees.
    float field_of_view() const { return fov_; }
    void set_field_of_view(float degrees) { fov_ = degrees; }
    float near_clip() const { return near_; }
    float far_clip() const { return far_; }
    void set_clip(float near_clip, float far_clip) {
        near_ = near_clip;
        far_ = far_clip;
    }
    int depth() const { return depth_; }
    void set_depth(int depth) { depth_ = depth; }

    // What the camera starts from: its background colour, or the picture drawn before it.
    bool clears_color() const { return clear_color_; }
    void set_clears_color(bool clear) { clear_color_ = clear; }
    Color background() const { return background_; }
    void set_background(const Color& c) { background_ = c; }
    // Bit i set: renderers on layer i are drawn.
    uint32_t culling_mask() const { return culling_mask_; }
    void set_culling_mask(uint32_t mask) { culling_mask_ = mask; }

    const std::shared_ptr<RenderTexture>& target_texture() const { return target_; }
    void set_target_texture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }

    Mat4 view_matrix() const;
    Mat4 projection_matrix(float aspect) const;
    // A world point on a picture of this aspect: x, y in 0..1 from the lower left, z the
    // distance in front of the camera (negative behind it).
    Vec3 world_to_viewport(const Vec3& world, float aspect) const;

private:
    float fov_ = 60;
    float near_ = 0.1f;
    float far_ = 300;
    int depth_ = 0;
    bool clear_color_ = true;
    Color background_ = Color::rgb(0x8fd3ff);
    uint32_t culling_mask_ = ~0u;
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace tl
