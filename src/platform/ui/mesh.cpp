#include "platform/ui/mesh.h"

#include <algorithm>
#include <cmath>

namespace tl {

uint32_t pack_color(const Color& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

void UiMeshWriter::set_shape(Texture2D* texture, ShapeMode mode, Vec2 center, Vec2 half_size, float radius,
                             float softness) {
    texture_ = texture;
    mode_ = mode;
    center_ = center;
    half_ = half_size;
    radius_ = radius;
    softness_ = softness;
}

void UiMeshWriter::ensure_batch() {
    if (!mesh_.batches.empty() && mesh_.batches.back().texture == texture_) return;
    if (!mesh_.batches.empty() && mesh_.batches.back().index_count == 0) {
        mesh_.batches.back().texture = texture_;
        return;
    }
    mesh_.batches.push_back({texture_, static_cast<uint32_t>(mesh_.indices.size()), 0});
}

UiVertex UiMeshWriter::make_vertex(Vec2 local, Vec2 uv, uint32_t color) const {
    const Vec4 p = matrix_ * Vec4(local.x, local.y, 0, 1);
    return UiVertex{Vec2(p.x, p.y), uv, color, local - center_, half_, radius_, softness_,
                    static_cast<float>(mode_), clip_};
}

static Color tinted(const Color& c, const Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

void UiMeshWriter::quad(const Rect& r, const Vec4& uv, const Color& color) {
    const Vec2 points[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    polygon(points, uvs, 4, color);
}

void UiMeshWriter::polygon(const Vec2* points, const Vec2* uvs, int count, const Color& color) {
    if (count < 3) return;
    const Color c = tinted(color, tint_);
    if (c.a <= 0.0f) return;
    ensure_batch();
    const uint32_t packed = pack_color(c);
    const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    for (int i = 0; i < count; ++i) mesh_.vertices.push_back(make_vertex(points[i], uvs[i], packed));
    for (int i = 1; i + 1 < count; ++i) {
        mesh_.indices.push_back(base);
        mesh_.indices.push_back(base + static_cast<uint32_t>(i));
        mesh_.indices.push_back(base + static_cast<uint32_t>(i + 1));
    }
    mesh_.batches.back().index_count = static_cast<uint32_t>(mesh_.indices.size()) - mesh_.batches.back().first_index;
}

bool UiMeshWriter::culled(const Rect& r) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    for (const Vec2& c : corners) {
        const Vec4 p = matrix_ * Vec4(c.x, c.y, 0, 1);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return x1 < clip_.x || y1 < clip_.y || x0 > clip_.z || y0 > clip_.w;
}

}  // namespace tl
