/*
 * Builds screen widgets by attaching components to objects. The usual path is to create a child
 * with place or fill, which give it a RectTransform, and then pass that object to image, panel,
 * label or a button builder. Each builder returns a reference to the component it added, so
 * callers can adjust it further. The two button builders are made of the simpler ones: a panel for
 * the body, a Button on the same object, and a stretched child for the caption or icon.
 */
#include "platform/core/service.h"
#include "scenes/ui_kit.h"

#include "platform/io/resources.h"
#include "platform/ui/sprite.h"

namespace kit {

tl::Color position_color(PositionEnum p) {
    switch (p) {
        case PositionEnum::Atk: return tl::Color::rgb(0xF0473E);
        case PositionEnum::Mid: return tl::Color::rgb(0x22B567);
        case PositionEnum::Def: return tl::Color::rgb(0x2F7BE5);
        case PositionEnum::GK: return tl::Color::rgb(0xF7A21B);
    }
    // Reached for a value outside the four cases, so an unexpected position still gets a colour.
    return colors::grey;
}

const char* position_name(PositionEnum p) {
    switch (p) {
        case PositionEnum::Atk: return "ATK";
        case PositionEnum::Mid: return "MID";
        case PositionEnum::Def: return "DEF";
        case PositionEnum::GK: return "GK";
    }
    return "";
}

tl::Object& place(tl::Object& parent, std::string name, tl::Vec2 anchor, tl::Vec2 position, tl::Vec2 size) {
    tl::Object& o = parent.engine().create_object(std::move(name), &parent);
    o.add_component<tl::RectTransform>().place(anchor, position, size);
    return o;
}

tl::Object& fill(tl::Object& parent, std::string name, float left, float bottom, float right, float top) {
    tl::Object& o = parent.engine().create_object(std::move(name), &parent);
    o.add_component<tl::RectTransform>().stretch(left, bottom, right, top);
    return o;
}

tl::Image& image(tl::Object& o, const std::string& sprite, tl::Color color, bool pointer_target) {
    auto& img = o.add_component<tl::Image>();
    // An empty path skips the resource lookup, leaving a plain rectangle in the given colour.
    if (!sprite.empty()) img.set_sprite(tl::service<tl::Resources>().get<tl::Sprite>(sprite));
    img.set_color(color);
    img.set_pointer_target(pointer_target);
    return img;
}

tl::Image& panel(tl::Object& o, tl::Color color, float radius, bool shadow) {
    auto& img = o.add_component<tl::Image>();
    img.set_color(color);
    img.corner_radius = radius;
    img.shadow.enabled = shadow;
    img.set_pointer_target(true);
    return img;
}

tl::Text& label(tl::Object& o, const std::string& text, float size, tl::Color color, tl::TextAnchor align, bool bold) {
    auto& t = o.add_component<tl::Text>();
    t.set_text(text);
    t.set_font_size(size);
    t.set_color(color);
    t.set_alignment(align);
    t.set_bold(bold);
    // Wrapping is off by default here; a caller that wants several lines turns it on through the
    // returned reference.
    t.set_wrap(false);
    return t;
}

tl::Button& button(tl::Object& o, const std::string& caption, tl::Color color, std::function<void()> on_click,
                   float font_size, float radius) {
    panel(o, color, radius, true);
    auto& b = o.add_component<tl::Button>();
    if (on_click) b.add_on_click(std::move(on_click));
    if (!caption.empty()) {
        // The caption sits on its own child, inset 12 at the sides and 6 above and below, so that
        // it stays off the panel's edge. An empty caption creates no child at all.
        tl::Object& text = fill(o, "Label", 12, 6, 12, 6);
        label(text, caption, font_size, colors::paper, tl::TextAnchor::MiddleCenter, true);
    }
    return b;
}

tl::Button& icon_button(tl::Object& o, const std::string& icon, tl::Color color, std::function<void()> on_click) {
    auto& disc = panel(o, color, 0, true);
    // Half the width as radius makes a square object a full disc: a width of 100 gives 50. The
    // object must already have its RectTransform and final size, because the size is read once,
    // here.
    disc.corner_radius = o.rect()->size().x * 0.5f;
    auto& b = o.add_component<tl::Button>();
    if (on_click) b.add_on_click(std::move(on_click));
    // A fifth of the width is kept free on each side, so a 100-wide disc holds a 60-wide icon.
    const float inset = o.rect()->size().x * 0.2f;
    tl::Object& pic = fill(o, "Icon", inset, inset, inset, inset);
    image(pic, icon, colors::paper).preserve_aspect = true;
    return b;
}

tl::Image& backdrop(tl::Object& o) {
    auto& img = o.add_component<tl::Image>();
    img.set_color(colors::backdrop);
    img.set_pointer_target(true);
    return img;
}

}  // namespace kit
