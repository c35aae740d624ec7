#pragma once
// Collision shapes on objects: boxes, spheres and capsules, centred at `center` in the
// object's own space and scaled with it. A collider below a Rigidbody is part of that
// body; one without a body is a fixed obstacle that follows its object if the game moves
// it. A trigger collider pushes nothing: it reports every other collider that starts to
// overlap it (on_trigger_enter, once) and stops (on_trigger_exit) to the components of
// both objects. Triggers also see each other and fixed colliders.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    virtual Shape shape() const = 0;
    bool is_trigger() const { return trigger_; }
    void set_trigger(bool trigger);
    Vec3 center() const { return center_; }
    void set_center(const Vec3& center);

    void on_enable() override;
    void on_disable() override;

protected:
    Collider() = default;
    Collider(const Collider& other) = default;
    // The world rebuilds its shapes at the next step.
    void changed();

private:
    bool trigger_ = false;
    Vec3 center_{0};
};

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size) : size_(size) {}
    Shape shape() const override { return Shape::Box; }
    Vec3 size() const { return size_; }
    void set_size(const Vec3& size) {
        size_ = size;
        changed();
    }

private:
    Vec3 size_{1};
};

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}
    Shape shape() const override { return Shape::Sphere; }
    float radius() const { return radius_; }
    void set_radius(float radius) {
        radius_ = radius;
        changed();
    }

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
public:
    enum class Axis { X, Y, Z };
    CapsuleCollider() = default;
    // Height from end to end, caps included.
    CapsuleCollider(float radius, float height, Axis axis = Axis::Y) : radius_(radius), height_(height), axis_(axis) {}
    Shape shape() const override { return Shape::Capsule; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis axis() const { return axis_; }
    void set_radius(float radius) {
        radius_ = radius;
        changed();
    }

private:
    float radius_ = 0.5f;
    float height_ = 2;
    Axis axis_ = Axis::Y;
};

}  // namespace tl
