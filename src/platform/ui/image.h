#pragma once
// Images: a sprite tinted by the graphic's colour, drawn whole, 9-sliced by the sprite's
// border, or partly filled (a bar, or a clock sweep); with optional rounded corners and a
// soft drop shadow. RawImage shows any texture (a 3D view rendered into one, say).
#include <memory>

#include "platform/ui/graphic.h"

namespace tl {

struct Sprite;
class Texture2D;

enum class ImageType { Simple, Sliced, Filled };

// How a filled image shows its fill amount, and the origins of each method:
//   Horizontal: 0 left, 1 right          Vertical: 0 bottom, 1 top
//   Radial90:   0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the sweep's centre)
//   Radial180:  0 bottom, 1 left, 2 top, 3 right (the edge the half circle stands on)
//   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts)
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct DropShadow {
    bool enabled = false;
    Color color{0, 0, 0, 0.35f};
    Vec2 offset{0, -8};   // canvas units
    float softness = 16;  // width of the blurred edge
    float spread = 0;     // grows the shadow's box on every side
};

class Image : public ComponentT<Image, Graphic> {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> sprite);

    // The look, set as the image is built; once it has shown, a change goes through a
    // setter (set_shadow) or is followed by changed().
    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    int fill_origin = 0;
    bool fill_clockwise = true;
    // Keeps the sprite's aspect inside the rectangle (simple and filled images).
    bool preserve_aspect = false;
    // Rounded corners (0: square), in canvas units; applies to every image type.
    float corner_radius = 0;
    DropShadow shadow;
    void set_shadow(const DropShadow& shadow);

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);

    void populate(UiMeshWriter& out) override;
    void populate_outline(UiMeshWriter& out, const Outline& outline) override;
    void dump_fields(nlohmann::json& out) const override;

    // The filled part of a w × h rectangle at the origin as a convex polygon (at most 7
    // points, counter-clockwise); empty when nothing shows. Exposed for tests.
    static int fill_polygon(const Rect& r, FillMethod method, int origin, bool clockwise, float amount,
                            Vec2 out[8]);

private:
    Rect draw_rect() const;
    void emit_shape(UiMeshWriter& out, const Rect& r, const Color& color, float grow) const;
    std::shared_ptr<Sprite> sprite_;
    float fill_amount_ = 1;
};

class RawImage : public ComponentT<RawImage, Graphic> {
public:
    // As an image's look: set while building, then through set_texture or changed().
    std::shared_ptr<Texture2D> texture;
    void set_texture(std::shared_ptr<Texture2D> texture);
    Rect uv_rect{0, 0, 1, 1};
    float corner_radius = 0;

    void populate(UiMeshWriter& out) override;
    void dump_fields(nlohmann::json& out) const override;
};

}  // namespace tl
