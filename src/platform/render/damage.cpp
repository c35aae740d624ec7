#include "platform/render/damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gpu/texture.h"

namespace tl {

namespace {

using Box = ScreenBox;

Box meet(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// What of a shape can show: its corners within its clip rectangle.
Box seen(const UiVertex* v, int n) {
    const Vec4& c = v[0].clip;
    return meet(screen_bounds(v, n), {c.x, c.y, c.z, c.w});
}

// The screen rectangles a shape surely paints over with opaque colour, added to `covers`:
// an opaque picture, or a crisp rounded box of opaque colour as the cross its rounded
// corners leave, a few pixels clear of its smoothed edge.
void add_covers(const UiPolygon& p, const UiVertex* v, const Texture2D* texture, const WhitePoint& white,
                std::vector<Box>& covers) {
    if (p.vertex_count != 4) return;
    const Box box = screen_bounds(v, 4);
    if (box.empty() || !is_upright_rect(v, box)) return;
    for (int i = 0; i < 4; ++i)
        if ((v[i].color >> 24) != 255) return;
    const Vec4& c = v[0].clip;
    const Box clip{c.x, c.y, c.z, c.w};
    const auto add = [&](const Box& b) {
        const Box cover = meet(meet(b, box), clip);
        if (!cover.empty()) covers.push_back(cover);
    };
    if (p.opaque) {
        add(box);
        return;
    }
    if (std::lround(v[0].mode) != static_cast<long>(ShapeMode::Rounded) || v[0].softness != 0) return;
    bool plain = texture && texture == white.texture;
    for (int i = 0; i < 4 && plain; ++i) plain = v[i].uv == white.uv;
    if (!plain && !(texture && texture->opaque())) return;
    // How the shape's own units map to the screen, from two corners apart on each axis.
    const UiVertex& a = v[0];
    const UiVertex* bx = nullptr;
    const UiVertex* by = nullptr;
    for (int i = 1; i < 4; ++i) {
        if (!bx && v[i].position.x != a.position.x && v[i].local.x != a.local.x) bx = &v[i];
        if (!by && v[i].position.y != a.position.y && v[i].local.y != a.local.y) by = &v[i];
    }
    if (!bx || !by) return;
    const float sx = (bx->position.x - a.position.x) / (bx->local.x - a.local.x);
    const float sy = (by->position.y - a.position.y) / (by->local.y - a.local.y);
    const Vec2 centre{a.position.x - sx * a.local.x, a.position.y - sy * a.local.y};
    constexpr float kEdge = 4;
    const float radius = std::max(0.0f, std::min({a.radius, a.half_size.x, a.half_size.y}));
    const float wx = std::abs(sx) * a.half_size.x - kEdge, wy = std::abs(sy) * a.half_size.y - kEdge;
    const float rx = std::abs(sx) * radius, ry = std::abs(sy) * radius;
    add({centre.x - wx, centre.y - (wy - ry), centre.x + wx, centre.y + (wy - ry)});
    add({centre.x - (wx - rx), centre.y - wy, centre.x + (wx - rx), centre.y + wy});
}

}  // namespace

bool visible_change(const UiMesh& before, const UiMesh& after, const WhitePoint& white, Rect& area) {
    if (before.indices != after.indices || before.vertices.size() != after.vertices.size() ||
        before.polygons.size() != after.polygons.size())
        return false;
    // Beyond this many changed shapes the frame is no small change.
    constexpr size_t kMostChanged = 64;
    constexpr size_t kMostParts = 16;
    std::vector<Box> covers, parts, next;
    Box total{1e30f, 1e30f, -1e30f, -1e30f};
    size_t changed = 0;
    size_t batch = after.batches.size();
    // Back to front, so that the covers met so far are those drawn after the shape.
    for (size_t k = after.polygons.size(); k-- > 0;) {
        const UiPolygon& p = after.polygons[k];
        while (batch > 0 && after.batches[batch - 1].first_index > p.first_index) --batch;
        const UiVertex* was = &before.vertices[p.first_vertex];
        const UiVertex* now = &after.vertices[p.first_vertex];
        if (std::memcmp(was, now, p.vertex_count * sizeof(UiVertex)) == 0) {
            add_covers(p, now, batch > 0 ? after.batches[batch - 1].texture : nullptr, white, covers);
            continue;
        }
        if (++changed > kMostChanged) return false;
        for (const UiVertex* v : {was, now}) {
            const Box b = seen(v, p.vertex_count);
            if (b.empty()) continue;
            parts.assign(1, b);
            for (const Box& c : covers) {
                next.clear();
                for (const Box& q : parts) subtract_box(q, c, next);
                parts.swap(next);
                if (parts.empty()) break;
                if (parts.size() > kMostParts) {
                    parts.assign(1, b);
                    break;
                }
            }
            for (const Box& q : parts)
                total = {std::min(total.x0, q.x0), std::min(total.y0, q.y0), std::max(total.x1, q.x1),
                         std::max(total.y1, q.y1)};
        }
    }
    if (changed == 0) return false;
    area = total.empty() ? Rect{0, 0, 0, 0} : Rect{total.x0, total.y0, total.x1 - total.x0, total.y1 - total.y0};
    return true;
}

void shapes_within(const UiMesh& mesh, const Rect& area, UiMesh& out) {
    out.clear();
    const Box want{area.x, area.y, area.x + area.w, area.y + area.h};
    rebatch(mesh, out.indices, out.batches, [&](size_t polygon) {
        const UiPolygon& p = mesh.polygons[polygon];
        const UiVertex* v = &mesh.vertices[p.first_vertex];
        if (meet(seen(v, p.vertex_count), want).empty()) return;
        const uint32_t base = static_cast<uint32_t>(out.vertices.size());
        UiPolygon copy = p;
        copy.first_vertex = base;
        copy.first_index = static_cast<uint32_t>(out.indices.size());
        out.polygons.push_back(copy);
        out.vertices.insert(out.vertices.end(), v, v + p.vertex_count);
        const uint32_t count = static_cast<uint32_t>(p.vertex_count - 2) * 3;
        for (uint32_t i = 0; i < count; ++i) out.indices.push_back(mesh.indices[p.first_index + i] - p.first_vertex + base);
    });
}

}  // namespace tl
