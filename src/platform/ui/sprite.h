#pragma once
// Sprites: a picture (part of a texture) with its size, an optional 9-slice border and a
// pixels-per-unit figure. Loaded through Resources by path: "Other/On_Sprite" reads
// <assets>/Other/On_Sprite.pixels (the game's own form, written by the art tools). A side
// file <assets>/Other/On_Sprite.json may give
//   {"border": [left, bottom, right, top], "pixelsPerUnit": 100}
// (border in pixels of the picture) for pictures that stretch by their middle.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/rect_transform.h"

namespace tl {

class Resources;
class Texture2D;

struct Sprite {
    std::string name;  // the resource path, or a made-up name for sprites made in code
    std::shared_ptr<Texture2D> texture;
    Rect rect;                  // the picture's pixels in the texture (lower-left origin)
    Vec4 border{0, 0, 0, 0};    // left, bottom, right, top, in pixels
    float pixels_per_unit = 100;

    Vec2 size() const { return {rect.w, rect.h}; }
    bool has_border() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // Texture coordinates of a rectangle of the picture's own pixels.
    Vec4 uv_of(const Rect& pixels) const;
    Vec4 uv() const { return uv_of({0, 0, rect.w, rect.h}); }

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> from_texture(std::shared_ptr<Texture2D> texture, std::string name);
    // A plain white square: the picture of shapes that are only colour.
    static std::shared_ptr<Sprite> white();
};

// The pictures a text label may show inline with <sprite=N>.
struct SpriteSet {
    std::vector<std::shared_ptr<Sprite>> sprites;
};

// Makes Resources load Sprite by path (PNG plus the optional side file). A bad side file
// is reported in one log line and the sprite loads without a border.
void install_sprite_loader(Resources& resources);

}  // namespace tl
