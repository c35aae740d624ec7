#pragma once
// Properties a clip can animate, by name. The transform and rectangle properties are built
// in; other modules register the ones of their components ("Image.color",
// "Material.color", "Camera.fieldOfView") with a reader and a writer, so clips can drive
// them without this module knowing their classes.
#include <functional>
#include <string>
#include <string_view>
#include <deque>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace tl {

enum class ValueKind {
    Float,
    Vec2,
    Vec3,
    Color,
    Rotation,  // keyed as Euler degrees, blended as a rotation
    Toggle,    // on above 0.5; switches, never blends
};

// The number of keyed channels of a kind.
int channel_count(ValueKind kind);

// Values travel between clips and properties as four floats; a rotation as a quaternion
// (x, y, z, w).
inline Vec4 to_vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color color_from(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
inline Vec4 to_vec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat quat_from(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

struct AnimatedProperty {
    std::string name;
    ValueKind kind = ValueKind::Float;
    // Reads the current value; false when the object lacks what the property needs.
    std::function<bool(const Object&, Vec4&)> get;
    std::function<void(Object&, const Vec4&)> set;
};

// Blends two values of a kind: t = 0 gives a, t = 1 gives b.
Vec4 blend_values(ValueKind kind, const Vec4& a, const Vec4& b, float t);

class PropertyTable {
public:
    // With the built-in properties: "localPosition", "localEuler", "localScale", "active",
    // "anchoredPosition", "sizeDelta".
    PropertyTable();

    // Registers (or replaces) a property.
    void add(AnimatedProperty property);

    // A property of component C, found on the animated object.
    template <class C>
    void add(std::string name, ValueKind kind, std::function<Vec4(const C&)> get,
             std::function<void(C&, const Vec4&)> set) {
        add(AnimatedProperty{
            std::move(name), kind,
            [get](const Object& o, Vec4& out) {
                const C* c = o.get_component<C>();
                if (!c) return false;
                out = get(*c);
                return true;
            },
            [set](Object& o, const Vec4& v) {
                if (C* c = o.get_component<C>()) set(*c, v);
            }});
    }
    template <class C>
    void add_color(std::string name, std::function<Color(const C&)> get, std::function<void(C&, const Color&)> set) {
        add<C>(std::move(name), ValueKind::Color, [get](const C& c) { return to_vec4(get(c)); },
               [set](C& c, const Vec4& v) { set(c, color_from(v)); });
    }
    template <class C>
    void add_float(std::string name, std::function<float(const C&)> get, std::function<void(C&, float)> set) {
        add<C>(std::move(name), ValueKind::Float, [get](const C& c) { return Vec4(get(c), 0, 0, 0); },
               [set](C& c, const Vec4& v) { set(c, v.x); });
    }

    // Null when no property has this name.
    const AnimatedProperty* find(std::string_view name) const;

private:
    std::deque<AnimatedProperty> properties_;  // stable addresses: animators keep pointers
};

}  // namespace tl
