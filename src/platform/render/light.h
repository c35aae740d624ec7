#pragma once
// The sun of a 3D scene: a directional light shining along its object's forward axis,
// with a soft ambient light from sky and ground. Objects that should sit on the ground
// carry a blob shadow: a soft dark patch on the ground below them that shrinks and fades
// as they rise.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

class DirectionalLight : public ComponentT<DirectionalLight> {
public:
    bool visual() const override { return true; }
    Color color() const { return color_; }
    void set_color(const Color& c) { color_ = c; changed_in_view(); }
    float intensity() const { return intensity_; }
    void set_intensity(float i) { intensity_ = i; changed_in_view(); }
    // Ambient light from above and from below, mixed by each surface's facing.
    Color sky_ambient() const { return sky_; }
    Color ground_ambient() const { return ground_; }
    void set_ambient(const Color& sky, const Color& ground) {
        sky_ = sky;
        ground_ = ground;
        changed_in_view();
    }
    // Where the light goes (the object's forward axis).
    Vec3 direction() const;

private:
    Color color_ = Color::rgb(0xfff4e0);
    float intensity_ = 1.0f;
    Color sky_ = Color::rgb(0x9ab8d8);
    Color ground_ = Color::rgb(0x5a6b4a);
};

class BlobShadow : public ComponentT<BlobShadow> {
public:
    bool visual() const override { return true; }
    BlobShadow() = default;
    BlobShadow(float radius, float opacity) : radius_(radius), opacity_(opacity) {}

    float radius() const { return radius_; }
    void set_radius(float r) { radius_ = r; changed_in_view(); }
    float opacity() const { return opacity_; }
    // The height of the ground the shadow lies on: in world units, or, relative to the
    // root, above the root of the object's tree (a model's root stands on its ground).
    float ground() const { return ground_; }
    void set_ground(float y, bool relative_to_root = false) {
        ground_ = y;
        relative_ = relative_to_root;
        changed_in_view();
    }
    // The ground height under the object now.
    float ground_height() const;

private:
    float radius_ = 0.35f;
    float opacity_ = 0.35f;
    float ground_ = 0;
    bool relative_ = false;
};

}  // namespace tl
