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

class Texture2D;

// The rotation that turns +z to `forward` with +y as near `up` as it can be: the rotation
// of a camera or light looking that way.
Quat look_rotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

class Camera : public ComponentT<Camera> {
public:
    bool visual() const override { return true; }
    // Joins the 3D world's cameras (see Scene3D).
    void on_create() override;
    // Vertical field of view in degrees.
    float field_of_view() const { return fov_; }
    void set_field_of_view(float degrees) { fov_ = degrees; changed_in_view(); }
    float near_clip() const { return near_; }
    float far_clip() const { return far_; }
    void set_clip(float near_clip, float far_clip) {
        near_ = near_clip;
        far_ = far_clip;
        changed_in_view();
    }
    int depth() const { return depth_; }
    void set_depth(int depth) { depth_ = depth; changed_in_view(); }

    // What the camera starts from: its background colour, or the picture drawn before it.
    bool clears_color() const { return clear_color_; }
    Color background() const { return background_; }
    void set_background(const Color& c) { background_ = c; changed_in_view(); }
    // With a sky, the background is a gradient from the background colour at the horizon
    // to this colour overhead.
    bool has_sky() const { return has_sky_; }
    Color sky_top() const { return sky_top_; }
    void set_sky_top(const Color& c) {
        sky_top_ = c;
        has_sky_ = true;
        changed_in_view();
    }
    // Haze: surfaces fade into the fog colour between `start` and `end` units away, up to
    // `amount` (0 turns it off).
    Color fog_color() const { return fog_color_; }
    Vec2 fog_range() const { return fog_range_; }
    float fog_amount() const { return fog_amount_; }
    void set_fog(const Color& color, float start, float end, float amount = 1) {
        fog_color_ = color;
        fog_range_ = {start, end};
        fog_amount_ = amount;
        changed_in_view();
    }
    // Bit i set: renderers on layer i are drawn.
    uint32_t culling_mask() const { return culling_mask_; }
    void set_culling_mask(uint32_t mask) { culling_mask_ = mask; changed_in_view(); }

    // A render-target texture (Texture2D::render_target) to draw into instead of the screen.
    // A camera switched off gives its target's memory back (a closed card's model view
    // holds a supersampled picture and its depth); switched on, it draws it afresh.
    const std::shared_ptr<Texture2D>& target_texture() const { return target_; }
    void set_target_texture(std::shared_ptr<Texture2D> target) {
        target_ = std::move(target);
        changed_in_view();
    }
    void on_disable() override;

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
    Color sky_top_ = Color::rgb(0x3d8fe0);
    bool has_sky_ = false;
    Color fog_color_ = Color::white();
    Vec2 fog_range_{30, 100};
    float fog_amount_ = 0;
    uint32_t culling_mask_ = ~0u;
    std::shared_ptr<Texture2D> target_;
};

}  // namespace tl
