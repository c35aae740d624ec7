/*
 * Copies the polygons whose visible box overlaps an area into a mesh of their own, renumbering
 * their indices to match the copied vertices.
 */
#include "platform/render/damage.h"

#include <algorithm>

namespace tl {

void shapes_within(const UiMesh& mesh, const Rect& area, UiMesh& out) {
    out.clear();
    const ScreenBox want{area.x, area.y, area.x + area.w, area.y + area.h};
    rebatch(mesh, out.indices, out.batches, [&](size_t polygon) {
        const UiPolygon& p = mesh.polygons[polygon];
        const UiVertex* v = &mesh.vertices[p.first_vertex];
        const ScreenBox seen = seen_box(v, p.vertex_count);
        // Boxes that only share an edge, or are empty, do not count as overlapping.
        if (std::max(seen.x0, want.x0) >= std::min(seen.x1, want.x1) ||
            std::max(seen.y0, want.y0) >= std::min(seen.y1, want.y1))
            return;
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        UiPolygon copy = p;
        copy.first_vertex = base;
        copy.first_index = static_cast<uint32_t>(out.indices.size());
        out.polygons.push_back(copy);
        out.vertices.insert(out.vertices.end(), v, v + p.vertex_count);
        // A polygon of n vertices holds n - 2 triangles: 4 vertices, 6 indices.
        const uint32_t count = static_cast<uint32_t>(p.vertex_count - 2) * 3;
        // With first_vertex 40 and base 8, index 42 becomes 10.
        for (uint32_t i = 0; i < count; ++i) out.indices.push_back(mesh.indices[p.first_index + i] - p.first_vertex + base);
    });
}

}  // namespace tl
