/*
 * Generates meshes for simple solids and a football, and joins such parts into larger models. A
 * generator adds vertices with their normals first, then triangles through one helper that reads
 * those normals to settle the winding, and finishes with changed() so that the bounds fit.
 * MeshBuilder transforms and tints whole parts into a single mesh, which build() hands over and
 * share() turns into a shared constant one.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle, turned so that it faces the way its vertices' normals point: the
// generators below then need not care about winding.
void tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // The three vertices must already be in the mesh with their normals, since both are read from
    // there.
    const Vec3& pa = m.vertices[a].position;
    const Vec3 n = glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa);
    const Vec3 want = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // Only the sign matters, so the normals' sum serves without averaging. A triangle without
    // area, as in a sphere's top row, gives 0 and keeps its order.
    if (glm::dot(n, want) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Returns the new vertex's index. The normal may have any length but zero, since it is normalized
// here.
uint32_t vert(Mesh& m, const Vec3& p, const Vec3& n) {
    m.vertices.push_back({p, glm::normalize(n), Vec4(1), 0});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Rows of rings around y: row r has `segments + 1` vertices (the seam is doubled).
void grid_between_rows(Mesh& m, uint32_t first, int rows, int segments) {
    // The doubled seam makes a row one longer than its segments. With 8 segments and first 0, the
    // cell at row 1, segment 2 has a = 11, b = 20, c = 21, d = 12.
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            const uint32_t b = a + stride, c = b + 1, d = a + 1;
            tri(m, a, b, c);
            tri(m, a, c, d);
        }
    }
}

// The disc gets its own rim vertices instead of sharing the side's, because its normals point
// along y and the edge must stay sharp. The rim starts at centre + 1 and ends with a repeat of its
// first point, so the last triangle needs no wrap-around.
void cap(Mesh& m, float radius, float y, bool up, int segments) {
    const Vec3 n(0, up ? 1.0f : -1.0f, 0);
    const uint32_t centre = vert(m, {0, y, 0}, n);
    for (int s = 0; s <= segments; ++s) {
        const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        vert(m, {radius * std::cos(t), y, radius * std::sin(t)}, n);
    }
    for (int s = 0; s < segments; ++s) tri(m, centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s));
}

}  // namespace

// Call after editing the vertices: the bounds are measured only here, and the version goes up on
// each call, even when the bounds stay the same. An empty mesh gets bounds of zero.
void Mesh::changed() {
    if (vertices.empty()) {
        min_ = max_ = Vec3(0);
    } else {
        min_ = max_ = vertices.front().position;
        for (const Vertex& v : vertices) {
            min_ = glm::min(min_, v.position);
            max_ = glm::max(max_, v.position);
        }
    }
    ++version_;
}

namespace shapes {

Mesh box(const Vec3& size) { return box_without(size, {}); }

Mesh box_without(const Vec3& size, std::initializer_list<Vec3> hidden) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    // Each row is a face's outward normal and the two directions that span it.
    const std::array<std::array<Vec3, 3>, 6> faces{{
        {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
        {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
        {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
        {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
    }};
    for (const auto& [n, u, v] : faces) {
        // The match is exact, so a hidden face must be named by its unit normal, such as (0, -1,
        // 0) for the bottom.
        if (std::find(hidden.begin(), hidden.end(), n) != hidden.end()) continue;
        const auto base = static_cast<uint32_t>(m.vertices.size());
        // The sum is a corner of a cube from -1 to 1, scaled by half the size. For size (2, 4, 6)
        // the top face's first corner is (-1, 1, 1), placed at (-1, 2, 3).
        for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
            vert(m, (n + u * c.x + v * c.y) * h, n);
        tri(m, base, base + 1, base + 2);
        tri(m, base, base + 2, base + 3);
    }
    m.changed();
    return m;
}

Mesh sphere(float radius, int segments, int rings) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        // phi runs from 0 at the top pole to pi at the bottom one, so there are rings + 1 rows.
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
            vert(m, n * radius, n);
        }
    }
    grid_between_rows(m, 0, rings + 1, segments);
    m.changed();
    return m;
}

Mesh cylinder(float radius, float height, int segments, bool caps) {
    Mesh m;
    const float h = height * 0.5f;
    for (float y : {h, -h}) {
        for (int s = 0; s <= segments; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::cos(t), 0, std::sin(t));
            vert(m, {radius * n.x, y, radius * n.z}, n);
        }
    }
    // Two rows, top and bottom, are enough, as the side is straight between them.
    grid_between_rows(m, 0, 2, segments);
    if (caps) {
        cap(m, radius, h, true, segments);
        cap(m, radius, -h, false, segments);
    }
    m.changed();
    return m;
}

Mesh capsule(float radius, float height, int segments, int rings) {
    Mesh m;
    // The height includes both round ends: radius 0.5 and height 2 leave a half body of 0.5, so
    // the tips lie at 1 and -1. A height below twice the radius gives a plain sphere.
    const float half_body = std::max(height * 0.5f - radius, 0.0f);
    // Two hemispheres; their equator rows, pulled apart, make the straight middle.
    for (int r = 0; r <= 2 * rings + 1; ++r) {
        const bool top = r <= rings;
        // The equator is made twice, once for each half. With 4 rings, rows 4 and 5 both have phi
        // = pi / 2, and the last row, 9, reaches pi.
        const float phi = 0.5f * kPi * static_cast<float>(top ? r : r - 1) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n(std::sin(phi) * std::cos(t), std::cos(phi), std::sin(phi) * std::sin(t));
            vert(m, n * radius + Vec3(0, top ? half_body : -half_body, 0), n);
        }
    }
    grid_between_rows(m, 0, 2 * rings + 2, segments);
    m.changed();
    return m;
}

Mesh plane(const Vec2& size, int cells) {
    Mesh m;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            // Centres the plane on the origin; cells must be at least 1. With size 10 and 4 cells,
            // x = 1 gives -0.25 and so lands at -2.5. The size's y runs along z.
            const Vec2 f = Vec2(x, z) / static_cast<float>(cells) - Vec2(0.5f);
            vert(m, {f.x * size.x, 0, f.y * size.y}, {0, 1, 0});
        }
    }
    grid_between_rows(m, 0, cells + 1, cells);
    m.changed();
    return m;
}

Mesh cone(float radius, float height, int segments) {
    Mesh m;
    const float h = height * 0.5f;
    const float slant = std::sqrt(radius * radius + height * height);
    for (int s = 0; s < segments; ++s) {
        const float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float tm = 0.5f * (t0 + t1);
        auto side_normal = [&](float t) {
            // Perpendicular to the sloping side and of unit length: radius 3 and height 4 give
            // slant 5, so the normal points 0.8 outward and 0.6 up.
            return Vec3(std::cos(t) * height / slant, radius / slant, std::sin(t) * height / slant);
        };
        // The tip has no single normal, so each segment gets its own tip vertex, facing the middle
        // of that segment.
        const uint32_t tip = vert(m, {0, h, 0}, side_normal(tm));
        const uint32_t a = vert(m, {radius * std::cos(t0), -h, radius * std::sin(t0)}, side_normal(t0));
        const uint32_t b = vert(m, {radius * std::cos(t1), -h, radius * std::sin(t1)}, side_normal(t1));
        tri(m, tip, a, b);
    }
    cap(m, radius, -h, false, segments);
    m.changed();
    return m;
}

Mesh football(float radius, const Color& panels, const Color& patches) {
    // The truncated icosahedron of a real ball: each corner of an icosahedron cut off to a
    // pentagon patch, each face left as a white hexagon panel; puffed out onto the sphere.
    const float g = (1 + std::sqrt(5.0f)) / 2;
    const Vec3 corners[12] = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                              {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                              {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                              {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    // The point a third of the way from corner a towards corner b.
    auto third = [&corners](int a, int b) { return corners[a] + (corners[b] - corners[a]) / 3.0f; };
    Mesh m;
    auto polygon = [&](const std::vector<Vec3>& ring, const Color& paint) {
        const Vec4 colour(paint.r, paint.g, paint.b, paint.a);
        const auto base = static_cast<uint32_t>(m.vertices.size());
        for (const Vec3& p : ring) {
            const Vec3 n = glm::normalize(p);
            // Vertices are not shared between polygons, so the colour changes sharply at an edge,
            // while the normals from the centre agree there and keep the shading smooth.
            m.vertices.push_back({n * radius, n, colour, 0});
        }
        // A fan from the first corner, which needs the ring in order around a convex outline: a
        // pentagon makes 3 triangles, a hexagon 4.
        for (uint32_t i = 1; i + 1 < ring.size(); ++i) tri(m, base, base + i, base + i + 1);
    };
    for (int c = 0; c < 12; ++c) {
        // The five corners next to this one, in turn around it.
        std::vector<int> around;
        for (const auto& f : faces)
            for (int k = 0; k < 3; ++k)
                if (f[k] == c) {
                    // Each of the five faces at this corner gives the one that follows it, which
                    // names every neighbour once.
                    if (std::find(around.begin(), around.end(), f[(k + 1) % 3]) == around.end()) around.push_back(f[(k + 1) % 3]);
                }
        const Vec3 axis = glm::normalize(corners[c]);
        // u is the first neighbour's direction with its part along the axis removed. With v it
        // spans the plane across the axis, in which the neighbours' angles are measured.
        const Vec3 u = glm::normalize(corners[around[0]] - axis * glm::dot(corners[around[0]], axis));
        const Vec3 v = glm::cross(axis, u);
        // The faces list the neighbours in no useful order; unsorted, the patch's outline would
        // cross itself.
        std::sort(around.begin(), around.end(), [&](int a, int b) {
            return std::atan2(glm::dot(corners[a], v), glm::dot(corners[a], u)) <
                   std::atan2(glm::dot(corners[b], v), glm::dot(corners[b], u));
        });
        std::vector<Vec3> ring;
        for (int n : around) ring.push_back(third(c, n));
        polygon(ring, patches);
    }
    for (const auto& f : faces) {
        // Walks around the face with two points on each edge, one near either end. They are the
        // same points the patches use, so panels and patches meet without gaps.
        polygon({third(f[0], f[1]), third(f[1], f[0]), third(f[1], f[2]), third(f[2], f[1]), third(f[2], f[0]), third(f[0], f[2])},
                panels);
    }
    m.changed();
    return m;
}

}  // namespace shapes

// The weight is the second bone's share, and both bones must lie in 0..31 to stay apart in the
// sum. Bones 3 and 5 at weight 0.5 give step 128, hence 3 + 160 + 131072 = 131235.
float bone_pair(int first, int second, float weight) {
    // first + 32 × second + 1024 × step: exact in a float, decoded by the skinning shader.
    const int step = static_cast<int>(std::lround(std::clamp(weight, 0.0f, 1.0f) * 255));
    // At either end one bone carries everything and its plain number is enough, the same form as a
    // vertex bound to a single bone.
    if (step == 0) return static_cast<float>(first);
    if (step == 255) return static_cast<float>(second);
    return static_cast<float>(first + 32 * second + 1024 * step);
}

MeshBuilder& MeshBuilder::add(const Mesh& part, const Mat4& at, const Color& paint, float bone) {
    const auto base = static_cast<uint32_t>(mesh_.vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the matrix itself would tilt them. The matrix must therefore be invertible, with no
    // scale of zero.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(at)));
    const Vec4 tint(paint.r, paint.g, paint.b, paint.a);
    for (const Vertex& v : part.vertices) {
        Vertex out = v;
        out.position = Vec3(at * Vec4(v.position, 1));
        out.normal = glm::normalize(normals * v.normal);
        out.color = v.color * tint;
        // The whole part follows this bone, whatever its own vertices carried.
        out.bone = bone;
        mesh_.vertices.push_back(out);
    }
    // A mirroring matrix turns faces inside out; put them the right way round again.
    const bool mirrored = glm::determinant(glm::mat3(at)) < 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const uint32_t a = part.indices[i] + base, b = part.indices[i + 1] + base, c = part.indices[i + 2] + base;
        if (mirrored) {
            // Swapping two corners reverses the winding, as for a scale of (-1, 1, 1).
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        } else {
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
        }
    }
    return *this;
}

namespace {
// A mesh grown vertex by vertex holds up to twice the room it needs; a finished one is
// kept for the run (and its vertices once more by the driver), so it gives the rest back.
void fit(Mesh& mesh) {
    mesh.vertices.shrink_to_fit();
    mesh.indices.shrink_to_fit();
}
}  // namespace

Mesh MeshBuilder::build() {
    Mesh out = std::move(mesh_);
    // A fresh mesh lets the builder start again with nothing left from this one.
    mesh_ = Mesh();
    fit(out);
    out.changed();
    return out;
}

std::shared_ptr<const Mesh> MeshBuilder::share() { return tl::share(build()); }

// Scale acts first, then rotation, then the move: without rotation, scale 2 and position (0, 1, 0)
// take (1, 0, 0) to (2, 1, 0).
Mat4 place(const Vec3& position, const Vec3& euler, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1), position);
    m *= glm::mat4_cast(quat_from_euler(euler));
    return glm::scale(m, scale);
}

// Does not measure the bounds, and the result is constant, so changed() must have run on the mesh
// beforehand.
std::shared_ptr<const Mesh> share(Mesh mesh) {
    fit(mesh);
    return std::make_shared<const Mesh>(std::move(mesh));
}

}  // namespace tl
