#include "platform/ui/graphic.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/ui/mesh.h"
#include "platform/ui/outline.h"

namespace tl {

void Graphic::set_color(const Color& c) {
    if (c.r == color_.r && c.g == color_.g && c.b == color_.b && c.a == color_.a) return;
    color_ = c;
    changed();
}

void Graphic::changed() {
    if (id()) engine().redraw().look(object());
}

void Graphic::populate_outline(UiMeshWriter& out, const Outline& outline) {
    const Mat4 base = out.matrix();
    const Vec2 d = outline.distance;
    const Vec2 offsets[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    // The graphic's own colour gives way to the outline's; its alpha still fades both.
    const Color saved = color_;
    color_ = outline.color.with_alpha(outline.color.a * saved.a);  // for this drawing only
    for (const Vec2& o : offsets) {
        out.set_matrix(base * glm::translate(Mat4(1), Vec3(o, 0)));
        populate(out);
    }
    color_ = saved;
    out.set_matrix(base);
}

bool Graphic::contains_screen_point(Vec2 p) const {
    Vec3 c[4];
    rect_transform().world_corners(c);
    // Inside the convex quad when on the same side of all four edges.
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a(c[i]), b(c[(i + 1) % 4]);
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross == 0) continue;
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return false;
    }
    const float area = (c[2].x - c[0].x) * (c[1].y - c[3].y) - (c[1].x - c[3].x) * (c[2].y - c[0].y);
    return sign != 0 && area != 0;
}

void Graphic::dump_fields(nlohmann::json& out) const { out["pointerTarget"] = pointer_target_; }

}  // namespace tl
