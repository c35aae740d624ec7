/*
 * Keeps a table of animated properties, each a name with a reader and a writer that move values
 * between an object and a Vec4, and blends two such values by kind. The constructor fills the
 * table through the same add that other modules call, so a later registration under a built-in
 * name replaces the built-in. A reader returns false when the object lacks what the property
 * needs, and the matching writer then does nothing.
 */
#include "platform/anim/property.h"

#include "platform/core/rect_transform.h"

namespace tl {

int channel_count(ValueKind kind) {
    switch (kind) {
        case ValueKind::Float:
        case ValueKind::Toggle: return 1;
        case ValueKind::Vec2: return 2;
        case ValueKind::Vec3:
        case ValueKind::Rotation: return 3;
        case ValueKind::Color: return 4;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is left out.
    return 1;
}

// Values of t outside 0..1 are clamped to an end, and at the ends the input is returned untouched.
// In between, a from 10 to 20 at t = 0.25 gives 12.5, while a toggle stays at a until t reaches
// 0.5.
Vec4 blend_values(ValueKind kind, const Vec4& a, const Vec4& b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    switch (kind) {
        case ValueKind::Rotation: return to_vec4(glm::slerp(quat_from(a), quat_from(b), t));
        case ValueKind::Toggle: return t < 0.5f ? a : b;
        default: return a + (b - a) * t;
    }
}

PropertyTable::PropertyTable() {
    add({"localPosition", ValueKind::Vec3,
         [](const Object& o, Vec4& v) {
             v = Vec4(o.local_position(), 0);
             return true;
         },
         [](Object& o, const Vec4& v) { o.set_local_position(Vec3(v)); }});
    // Despite the name, the value handed over here is a quaternion, not Euler degrees. The writer
    // normalizes it because a mix of quaternions need not have unit length.
    add({"localEuler", ValueKind::Rotation,
         [](const Object& o, Vec4& v) {
             v = to_vec4(o.local_rotation());
             return true;
         },
         [](Object& o, const Vec4& v) { o.set_local_rotation(glm::normalize(quat_from(v))); }});
    add({"localScale", ValueKind::Vec3,
         [](const Object& o, Vec4& v) {
             v = Vec4(o.local_scale(), 0);
             return true;
         },
         [](Object& o, const Vec4& v) { o.set_local_scale(Vec3(v)); }});
    add({"active", ValueKind::Toggle,
         [](const Object& o, Vec4& v) {
             v = Vec4(o.active_self() ? 1.0f : 0.0f, 0, 0, 0);
             return true;
         },
         [](Object& o, const Vec4& v) { o.set_active(v.x > 0.5f); }});
    add({"anchoredPosition", ValueKind::Vec2,
         [](const Object& o, Vec4& v) {
             if (!o.rect()) return false;
             v = Vec4(o.rect()->anchored_position(), 0, 0);
             return true;
         },
         [](Object& o, const Vec4& v) {
             if (o.rect()) o.rect()->set_anchored_position(Vec2(v));
         }});
    add({"sizeDelta", ValueKind::Vec2,
         [](const Object& o, Vec4& v) {
             if (!o.rect()) return false;
             v = Vec4(o.rect()->size_delta(), 0, 0);
             return true;
         },
         [](Object& o, const Vec4& v) {
             if (o.rect()) o.rect()->set_size_delta(Vec2(v));
         }});
}

void PropertyTable::add(AnimatedProperty property) {
    for (auto& p : properties_) {
        if (p.name == property.name) {
            // Assigned in place, so a pointer that find returned earlier stays valid and now leads
            // to the new reader and writer.
            p = std::move(property);
            return;
        }
    }
    properties_.push_back(std::move(property));
}

const AnimatedProperty* PropertyTable::find(std::string_view name) const {
    for (auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace tl
