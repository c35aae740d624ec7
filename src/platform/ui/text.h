#pragma once
// Text labels: a string (rich-text markup by default, see rich_text.h) drawn with the UI
// font at a size in canvas units, aligned in the rectangle, wrapped at spaces if asked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace tl {

class FontLibrary;
struct SpriteSet;
struct Sprite;
class Texture2D;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
    float font_size = 48;
    Color color{0.12f, 0.12f, 0.14f, 1};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    bool rich_text = true;
    float line_spacing = 1;
    // Above 0: the text shrinks from font_size down to this size, as far as it must to fit
    // its box (a name on a small card, say).
    float min_font_size = 0;
    std::shared_ptr<SpriteSet> sprites;
};

// A laid-out text: glyph and sprite quads relative to the rectangle's lower-left corner.
struct TextLayout {
    struct Quad {
        Rect rect;
        Vec4 uv;
        Color color;                   // a colour tag's colour (when `tagged`)
        Texture2D* texture = nullptr;  // the glyph atlas, or an inline sprite's texture
        bool glyph = true;
        bool tagged = false;           // false: drawn in the label's colour
    };
    std::vector<Quad> quads;
    Vec2 size{0, 0};   // the text's own extent (widest line, all lines)
    int line_count = 0;
    float font_size = 0;  // the size used (smaller than asked when shrunk to fit)
};

// Lays `text` out in a box of `box` size (wrapping at its width when the style asks).
TextLayout layout_text(const std::string& text, const TextStyle& style, Vec2 box, FontLibrary& fonts);
// Adds the quads of a layout at `origin` (the box's lower-left corner, local units).
// Untagged glyphs take `color`; tagged ones keep their colour with `color`'s alpha.
void emit_text(UiMeshWriter& out, const TextLayout& layout, Vec2 origin, const Color& color);

class Text : public ComponentT<Text, Graphic> {
public:
    Text() {
        pointer_target_ = false;
        color_ = TextStyle{}.color;
    }

    const std::string& text() const { return text_; }
    void set_text(std::string text);

    float font_size() const { return style_.font_size; }
    void set_font_size(float size) {
        style_.font_size = size;
        touch();
    }
    TextAnchor alignment() const { return style_.alignment; }
    void set_alignment(TextAnchor a) {
        style_.alignment = a;
        touch();
    }
    bool wrap() const { return style_.wrap; }
    void set_wrap(bool on) {
        style_.wrap = on;
        touch();
    }
    bool bold() const { return style_.bold; }
    void set_bold(bool on) {
        style_.bold = on;
        touch();
    }
    bool rich_text() const { return style_.rich_text; }
    float line_spacing() const { return style_.line_spacing; }
    // Shrinks the text down to `min_size` where it would not fit (0: never).
    void set_auto_size(float min_size) {
        style_.min_font_size = min_size;
        touch();
    }
    // The pictures of <sprite=N> tags.
    void set_sprite_set(std::shared_ptr<SpriteSet> set) {
        style_.sprites = std::move(set);
        touch();
    }

    // The size the text needs: unwrapped, or wrapped at `width` when wrapping is on.
    Vec2 preferred_size(float width = 1e9f);
    // Goes up with every change of the text or its style.
    uint64_t revision() const { return revision_; }

    void populate(UiMeshWriter& out) override;
    void dump_fields(nlohmann::json& out) const override;

private:
    const TextLayout& layout(Vec2 box);
    // The text or its look changed: laid out again, drawn again, and the layouts round it
    // hear of it (its preferred size may differ).
    void touch();
    std::string text_;
    TextStyle style_;
    TextLayout layout_;
    Vec2 layout_box_{-1, -1};
    bool dirty_ = true;
    // The last preferred size asked for, as layouts ask every frame.
    uint64_t revision_ = 0, preferred_revision_ = ~uint64_t{0};
    float preferred_width_ = -1;
    Vec2 preferred_{0, 0};
};

}  // namespace tl
