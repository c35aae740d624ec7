#pragma once
// Triangle meshes made in code: the basic solids (box, sphere, cylinder, capsule, plane,
// cone, a patched football) and merges of several into one. Every vertex carries a colour
// that multiplies the material's, so one mesh can have painted parts (a ball's patches, a
// pitch's stripes), and a bone index for skinned meshes.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace tl {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec4 color{1};
    float bone = 0;  // which bone of a skinned mesh moves it (or which two: see bone_pair)
};

// The bone value of a vertex that follows two bones of a skinned mesh, `weight` of the
// way from the first to the second (in 255 steps), so that a limb bends round its joint
// instead of breaking at it. A whole number is a vertex that follows that one bone.
float bone_pair(int first, int second, float weight);

class Mesh {
public:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside

    Vec3 bounds_min() const { return min_; }
    Vec3 bounds_max() const { return max_; }
    // Call after changing the vertices: recomputes the bounds, and the renderer uploads
    // the mesh again.
    void changed();
    uint64_t version() const { return version_; }

    // The renderer's copy on the graphics card, made on first draw.
    mutable std::shared_ptr<void> gpu;
    mutable uint64_t gpu_version = 0;

private:
    Vec3 min_{0}, max_{0};
    uint64_t version_ = 0;
};

namespace shapes {

// All centred on the origin; the round ones stand along y.
Mesh box(const Vec3& size);
// A box without the faces whose outward normals are listed (faces nobody sees: on the
// ground, against a wall), for crowds of boxes.
Mesh box_without(const Vec3& size, std::initializer_list<Vec3> hidden);
Mesh sphere(float radius, int segments = 24, int rings = 16);
// Without caps it is an open tube (a band round a limb).
Mesh cylinder(float radius, float height, int segments = 20, bool caps = true);
// Height from end to end, caps included.
Mesh capsule(float radius, float height, int segments = 20, int rings = 8);
// In the x-z plane, facing up, with cells × cells quads.
Mesh plane(const Vec2& size, int cells = 1);
// Base at -height / 2, tip at +height / 2.
Mesh cone(float radius, float height, int segments = 20);
// A ball of white hexagon panels and dark pentagon patches, as real balls are sewn.
Mesh football(float radius, const Color& panels = Color::white(), const Color& patches = Color::rgb(0x1d1f24));

}  // namespace shapes

// Merges meshes into one, each placed by a matrix and painted with a colour.
class MeshBuilder {
public:
    MeshBuilder& add(const Mesh& part, const Mat4& place = Mat4(1), const Color& paint = Color::white(), float bone = 0);
    Mesh build();
    std::shared_ptr<const Mesh> share();

private:
    Mesh mesh_;
};

// The matrix of a part at a position, rotation (Euler degrees) and scale.
Mat4 place(const Vec3& position, const Vec3& euler = Vec3(0), const Vec3& scale = Vec3(1));

std::shared_ptr<const Mesh> share(Mesh mesh);

}  // namespace tl
