#pragma once
// The base of everything the UI draws: a colour with alpha and a pointer-target flag, on
// an object with a rectangle. Graphics draw in hierarchy order (parents before children,
// siblings in order), so later ones lie on top and take the pointer first.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"

namespace tl {

class Outline;
class UiMeshWriter;

class Graphic : public Component {
public:
    bool visual() const override { return true; }
    using component_self = Graphic;
    bool is_type(const void* key) const override { return key == &kComponentKey<Graphic>; }
    const Color& color() const { return color_; }
    void set_color(const Color& c);
    float alpha() const { return color_.a; }
    void set_alpha(float a) { set_color(color_.with_alpha(a)); }
    // The graphic looks different: the setters say so themselves; a change of a public
    // field of the look (set as the graphic is built) after it has shown says so here.
    void changed();

    // A pointer target catches the pointer where it covers the screen, whatever its alpha;
    // a graphic that is not one lets events through to what lies below.
    bool pointer_target() const { return pointer_target_; }
    void set_pointer_target(bool on) { pointer_target_ = on; }

    RectTransform& rect_transform() const {
        assert(object().rect() && "UI graphics need an object with a RectTransform");
        return *object().rect();
    }

    // Adds the graphic's triangles in its local space (the rectangle's coordinates).
    virtual void populate(UiMeshWriter& out) = 0;
    // Adds the outline drawn behind the graphic: by default the graphic itself, in the
    // outline's colour, shifted by the outline distance in the four diagonal directions.
    virtual void populate_outline(UiMeshWriter& out, const Outline& outline);
    // Whether a screen point (lower-left origin) lies on the graphic's rectangle.
    bool contains_screen_point(Vec2 point) const;

    void dump_fields(nlohmann::json& out) const override;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    Color color_{};
    bool pointer_target_ = true;
};

}  // namespace tl
