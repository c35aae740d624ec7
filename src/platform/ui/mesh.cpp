/*
 * Builds UI meshes and works out which parts of them can be seen. UiMeshWriter keeps a current
 * shape, set by set_shape(), that applies to the quads and polygons after it; polygon() turns each
 * into vertices, fan triangles, a batch and a polygon record. Records stay in drawing order, and
 * the visibility code depends on that. visible_parts() and visible_damage() walk them from last to
 * first, gathering the solid rectangles of later shapes as covers and subtracting these from
 * earlier ones. Covers are underestimated and seen areas overestimated, so an error costs extra
 * drawing and not a hole.
 */
#include "platform/ui/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/gpu/texture.h"

namespace tl {

uint32_t pack_color(const Color& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// Emits nothing. The centre and half size must be in the same local units as the rectangles drawn
// next, since make_vertex subtracts the centre from their corners.
void UiMeshWriter::set_shape(Texture2D* texture, ShapeMode mode, Vec2 center, Vec2 half_size, float radius,
                             float softness) {
    texture_ = texture;
    mode_ = mode;
    center_ = center;
    half_ = half_size;
    radius_ = radius;
    softness_ = softness;
}

// Must run before a polygon's indices are appended, because a new batch starts at the current
// index count. Only the last batch can be extended; joining an earlier one would change the
// drawing order.
void UiMeshWriter::ensure_batch(UiShader shader) {
    if (!mesh_.batches.empty()) {
        UiBatch& last = mesh_.batches.back();
        if (last.texture == texture_ && last.shader == shader) return;
        // An empty batch is taken over, so no batch without triangles is left behind.
        if (last.index_count == 0) {
            last.texture = texture_;
            last.shader = shader;
            return;
        }
    }
    mesh_.batches.push_back({texture_, static_cast<uint32_t>(mesh_.indices.size()), 0, shader});
}

// The position goes through the matrix while local stays in shape units, comparable with half_ and
// radius_. add_covers later recovers the mapping between the two.
UiVertex UiMeshWriter::make_vertex(Vec2 local, Vec2 uv, uint32_t color) const {
    const Vec4 p = matrix_ * Vec4(local.x, local.y, 0, 1);
    return UiVertex{Vec2(p.x, p.y), uv, color, local - center_, half_, radius_, softness_,
                    static_cast<float>(mode_), clip_};
}

static Color tinted(const Color& c, const Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

// Splits a plain rounded rectangle so that its middle can be drawn as an ordinary, possibly
// opaque, picture. A 400 by 300 panel with radius 12 at scale 1 has d = 12, leaving a middle of
// 376 by 276 and four edge pieces.
void UiMeshWriter::quad(const Rect& r, const Vec4& uv, const Color& color) {
    const Vec4 white{white_uv_.x, white_uv_.y, white_uv_.x, white_uv_.y};
    // Only upright: the pieces of a turned shape would meet at T-junctions, which may
    // leave a pixel uncovered or cover it twice.
    const bool upright = matrix_[0].y == 0 && matrix_[1].x == 0;
    if (mode_ != ShapeMode::Rounded || !texture_ || texture_ != white_ || uv != white || !upright ||
        whole_rounded_shapes) {
        plain_quad(r, uv, color);
        return;
    }
    // Deeper inside than the corner radius, the blur and a margin of 8 screen pixels (for
    // the crisp edge's smoothing at any window size) the shape is exactly its colour.
    const float scale = std::min(std::abs(matrix_[0].x), std::abs(matrix_[1].y));
    const float radius = std::min(radius_, std::min(half_.x, half_.y));
    // A zero scale would divide by zero; d = 0 sends such a shape down the undivided path below.
    const float d = scale > 0 ? std::max({radius, softness_, 8.0f / scale}) : 0.0f;
    const float x0 = std::max(r.x, center_.x - half_.x + d), x1 = std::min(r.x + r.w, center_.x + half_.x - d);
    const float y0 = std::max(r.y, center_.y - half_.y + d), y1 = std::min(r.y + r.h, center_.y + half_.y - d);
    if (d <= 0 || x1 <= x0 || y1 <= y0) {
        plain_quad(r, uv, color);
        return;
    }
    // The edges (bands above and below, then beside the middle), then the middle.
    const float rx1 = r.x + r.w, ry1 = r.y + r.h;
    // The upper and lower bands take the full width and the side bands only the middle's height.
    // The pieces therefore never overlap, which would show double in a translucent colour.
    if (y0 > r.y) plain_quad({r.x, r.y, r.w, y0 - r.y}, uv, color);
    if (ry1 > y1) plain_quad({r.x, y1, r.w, ry1 - y1}, uv, color);
    if (x0 > r.x) plain_quad({r.x, y0, x0 - r.x, y1 - y0}, uv, color);
    if (rx1 > x1) plain_quad({x1, y0, rx1 - x1, y1 - y0}, uv, color);
    // In Picture mode polygon() may mark the middle opaque, which it never does for Rounded. The
    // mode has to be put back, as it belongs to the whole shape and later calls use it.
    mode_ = ShapeMode::Picture;
    plain_quad({x0, y0, x1 - x0, y1 - y0}, uv, color);
    mode_ = ShapeMode::Rounded;
}

void UiMeshWriter::plain_quad(const Rect& r, const Vec4& uv, const Color& color) {
    // The corners run round the rectangle, as the triangle fan in polygon() needs; uv holds the
    // low corner in x, y and the high one in z, w.
    const Vec2 points[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
    polygon(points, uvs, 4, color);
}

// The points must form a convex outline, since it is filled as a fan from the first one. Fewer
// than three points, or a colour fully transparent after tinting, add nothing at all.
void UiMeshWriter::polygon(const Vec2* points, const Vec2* uvs, int count, const Color& color) {
    if (count < 3) return;
    const Color c = tinted(color, tint_);
    if (c.a <= 0.0f) return;
    const uint32_t packed = pack_color(c);
    const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
    bool inside = true;  // every corner within the clip rectangle
    for (int i = 0; i < count; ++i) {
        const UiVertex v = make_vertex(points[i], uvs[i], packed);
        inside = inside && v.position.x >= clip_.x && v.position.y >= clip_.y && v.position.x <= clip_.z &&
                 v.position.y <= clip_.w;
        mesh_.vertices.push_back(v);
    }
    // Only colour: every corner samples the white block.
    bool plain = texture_ && texture_ == white_;
    for (int i = 0; plain && i < count; ++i) plain = uvs[i] == Vec2(white_uv_.x, white_uv_.y);
    // Opaque promises that every pixel of the polygon is solid: nothing clipped away, no shaped
    // edge, full alpha and a solid texture. The white texture counts only when all corners sample
    // its white point.
    const bool opaque = inside && mode_ == ShapeMode::Picture && (packed >> 24) == 255 && texture_ &&
                        (plain || (texture_ != white_ && texture_->opaque()));
    UiShader shader;
    if (opaque) {
        shader = plain ? UiShader::OpaquePlain : UiShader::Opaque;
    } else if (mode_ == ShapeMode::Text) {
        shader = UiShader::Text;
    } else if (mode_ == ShapeMode::Rounded) {
        shader = softness_ > 0 ? (plain ? UiShader::SoftPlain : UiShader::Soft)
                               : (plain ? UiShader::RoundedPlain : UiShader::Rounded);
    } else {
        shader = plain ? UiShader::Plain : UiShader::Picture;
    }
    ensure_batch(shader);
    // The last flag is stricter than the local plain: it also needs Picture mode, because
    // visible_parts cuts such polygons up and moves corners without adjusting local or uv.
    mesh_.polygons.push_back({base, static_cast<uint32_t>(mesh_.indices.size()), static_cast<uint16_t>(count), opaque,
                              plain && mode_ == ShapeMode::Picture});
    // Four points give triangles 0 1 2 and 0 2 3. Other code counts on exactly (count - 2) * 3
    // indices per polygon.
    for (int i = 1; i + 1 < count; ++i) {
        mesh_.indices.push_back(base);
        mesh_.indices.push_back(base + static_cast<uint32_t>(i));
        mesh_.indices.push_back(base + static_cast<uint32_t>(i + 1));
    }
    mesh_.batches.back().index_count = static_cast<uint32_t>(mesh_.indices.size()) - mesh_.batches.back().first_index;
}

// Compares the bounds of the transformed corners with the clip rectangle. A turned rectangle near
// a clip corner may be kept though none of it shows, and one merely touching the edge is kept as
// well.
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

// Reads the first vertex unconditionally, so n must be at least 1.
ScreenBox screen_bounds(const UiVertex* v, int n) {
    ScreenBox b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
    for (int i = 1; i < n; ++i) {
        b.x0 = std::min(b.x0, v[i].position.x);
        b.y0 = std::min(b.y0, v[i].position.y);
        b.x1 = std::max(b.x1, v[i].position.x);
        b.y1 = std::max(b.y1, v[i].position.y);
    }
    return b;
}

void subtract_box(const ScreenBox& b, const ScreenBox& cut, std::vector<ScreenBox>& out) {
    if (cut.x0 >= b.x1 || cut.x1 <= b.x0 || cut.y0 >= b.y1 || cut.y1 <= b.y0) {
        out.push_back(b);
        return;
    }
    if (cut.y0 > b.y0) out.push_back({b.x0, b.y0, b.x1, cut.y0});
    if (cut.y1 < b.y1) out.push_back({b.x0, cut.y1, b.x1, b.y1});
    const float y0 = std::max(b.y0, cut.y0), y1 = std::min(b.y1, cut.y1);
    if (cut.x0 > b.x0) out.push_back({b.x0, y0, cut.x0, y1});
    if (cut.x1 < b.x1) out.push_back({cut.x1, y0, b.x1, y1});
}

// Exact comparison works because box was taken from these same positions. The counts reject a flat
// box: with zero width all four corners count as left.
bool is_upright_rect(const UiVertex* v, const ScreenBox& box) {
    int left = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const bool on_x = v[i].position.x == box.x0 || v[i].position.x == box.x1;
        const bool on_y = v[i].position.y == box.y0 || v[i].position.y == box.y1;
        if (!on_x || !on_y) return false;
        left += v[i].position.x == box.x0;
        bottom += v[i].position.y == box.y0;
    }
    return left == 2 && bottom == 2;
}

namespace {

using Box = ScreenBox;

// Boxes that do not meet give a reversed result, so callers have to test empty() before using it.
Box meet(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// The parts of `b` that no cover hides; false when they grow too many to be worth it.
// The covers found last (of the shapes drawn soonest after `b`: panels and backdrops) go
// first: a large cover taken away first leaves few pieces for the rest.
bool uncovered(const Box& b, const std::vector<Box>& covers, std::vector<Box>& parts, size_t most) {
    parts.assign(1, b);
    std::vector<Box> next;
    for (auto it = covers.rbegin(); it != covers.rend(); ++it) {
        const Box& c = *it;
        next.clear();
        for (const Box& p : parts) subtract_box(p, c, next);
        parts.swap(next);
        if (parts.empty()) return true;
        // parts is only partly cut at this point and must not be used as the answer. visible_parts
        // then draws the polygon whole, and visible_damage falls back to the full box.
        if (parts.size() > most) return false;
    }
    return true;
}

// The screen rectangle of a polygon whose corners are those of an upright rectangle.
bool upright_rect(const UiVertex* v, int n, Box& box) {
    if (n != 4) return false;
    box = screen_bounds(v, 4);
    return is_upright_rect(v, box);
}

// The texture each polygon samples, walking the batches back to front with the polygons.
struct BatchCursor {
    const UiMesh& mesh;
    size_t batch;
    explicit BatchCursor(const UiMesh& m) : mesh(m), batch(m.batches.size()) {}
    // Ask for polygons in falling order of first_index, as batch only moves down. With batches
    // starting at 0 and 30, a polygon at 24 steps from the second to the first.
    const Texture2D* texture(const UiPolygon& p) {
        while (batch > 0 && mesh.batches[batch - 1].first_index > p.first_index) --batch;
        return batch > 0 ? mesh.batches[batch - 1].texture : nullptr;
    }
};

}  // namespace

ScreenBox seen_box(const UiVertex* v, int n) {
    // The first vertex speaks for all, since polygon() gives every corner the same clip. For
    // shapes other than upright rectangles the bounds are larger than the shape, so one is hidden
    // only if its whole box is covered.
    const Vec4& c = v[0].clip;
    return meet(screen_bounds(v, n), {c.x, c.y, c.z, c.w});
}

// Adds only rectangles that are certain to be solid, limited to the clip and to within. A cover
// claimed too large would make visible shapes below it vanish.
void add_covers(const UiPolygon& p, const UiVertex* v, const Texture2D* texture, const WhitePoint& white,
                std::vector<Box>& covers, const Box& within) {
    if (p.vertex_count != 4) return;
    const Box box = screen_bounds(v, 4);
    if (box.empty() || meet(box, within).empty() || !is_upright_rect(v, box)) return;
    for (int i = 0; i < 4; ++i)
        if ((v[i].color >> 24) != 255) return;
    const Vec4& c = v[0].clip;
    const Box clip{c.x, c.y, c.z, c.w};
    const auto add = [&](const Box& b) {
        const Box cover = meet(meet(meet(b, box), clip), within);
        if (!cover.empty()) covers.push_back(cover);
    };
    if (p.opaque) {
        add(box);
        return;
    }
    // Beyond opaque polygons, only crisp rounded shapes can cover: a blurred edge lets the
    // background through.
    if (std::lround(v[0].mode) != static_cast<long>(ShapeMode::Rounded) || v[0].softness != 0) return;
    bool plain = texture && texture == white.texture;
    for (int i = 0; i < 4 && plain; ++i) plain = v[i].uv == white.uv;
    if (!plain && !(texture && texture->opaque())) return;
    // How the shape's own units map to the screen, from two corners apart on each axis.
    const UiVertex& a = v[0];
    // Finds a corner that differs from the first in both screen and local position on each axis,
    // so the divisions below cannot be by zero.
    const UiVertex* bx = nullptr;
    const UiVertex* by = nullptr;
    for (int i = 1; i < 4; ++i) {
        if (!bx && v[i].position.x != a.position.x && v[i].local.x != a.local.x) bx = &v[i];
        if (!by && v[i].position.y != a.position.y && v[i].local.y != a.local.y) by = &v[i];
    }
    if (!bx || !by) return;
    // Screen x of 100 and 300 at local -50 and 50 gives sx = 2 and a centre of 100 + 2 * 50 = 200.
    // This works for any piece of the shape, not just a quad over all of it.
    const float sx = (bx->position.x - a.position.x) / (bx->local.x - a.local.x);
    const float sy = (by->position.y - a.position.y) / (by->local.y - a.local.y);
    const Vec2 centre{a.position.x - sx * a.local.x, a.position.y - sy * a.local.y};
    // Screen pixels taken off each side, keeping the covers clear of the shape's edge.
    constexpr float kEdge = 4;
    const float radius = std::max(0.0f, std::min({a.radius, a.half_size.x, a.half_size.y}));
    const float wx = std::abs(sx) * a.half_size.x - kEdge, wy = std::abs(sy) * a.half_size.y - kEdge;
    const float rx = std::abs(sx) * radius, ry = std::abs(sy) * radius;
    // Two crossed rectangles leave out the round corners. Half size 100 by 50 with radius 20 at
    // scale 1 gives 192 by 52 and 152 by 92. For a small or very round shape one may come out
    // reversed, and add drops it.
    add({centre.x - wx, centre.y - (wy - ry), centre.x + wx, centre.y + (wy - ry)});
    add({centre.x - (wx - rx), centre.y - wy, centre.x + (wx - rx), centre.y + wy});
}

void visible_parts(const UiMesh& mesh, Vec2 screen, const WhitePoint& white, UiDrawList& out) {
    out.extra.clear();
    out.indices.clear();
    out.batches.clear();
    const size_t n = mesh.polygons.size();
    // Back to front: what the shapes drawn later cover.
    enum class Fate : uint8_t { Whole, Hidden, Parts };
    std::vector<Fate> fate(n, Fate::Whole);
    std::vector<std::pair<size_t, Box>> parts_of;  // polygon, one of its visible parts
    std::vector<Box> covers, parts;
    BatchCursor batches(mesh);
    const Box whole_screen{0, 0, screen.x, screen.y};
    for (size_t k = n; k-- > 0;) {
        const UiPolygon& p = mesh.polygons[k];
        const UiVertex* v = &mesh.vertices[p.first_vertex];
        const Texture2D* texture = batches.texture(p);
        const Box seen = meet(seen_box(v, p.vertex_count), whole_screen);
        if (seen.empty()) {
            fate[k] = Fate::Hidden;
            continue;
        }
        Box rect{};
        // Past 8 pieces the polygon keeps the fate Whole, trading some overdraw for fewer
        // vertices.
        if (uncovered(seen, covers, parts, 8)) {
            if (parts.empty()) {
                fate[k] = Fate::Hidden;
                continue;
            }
            // A plain colour (opaque or not) can be cut to pieces.
            const bool upright = p.plain && upright_rect(v, p.vertex_count, rect);
            // A single part equal to the full rectangle stays Whole and reuses the mesh's own
            // vertices. Being trimmed by the clip or the screen edge is enough to make it Parts.
            if (upright && (parts.size() > 1 || parts[0].x0 != rect.x0 || parts[0].y0 != rect.y0 ||
                            parts[0].x1 != rect.x1 || parts[0].y1 != rect.y1)) {
                fate[k] = Fate::Parts;
                for (const Box& b : parts) parts_of.emplace_back(k, b);
            }
        }
        // Added after its own test, so a polygon cannot hide itself. Hidden ones skip this, as the
        // covers that hide them already lie over the same area.
        add_covers(p, v, texture, white, covers, whole_screen);
    }

    // Front to back order of parts_of; emit in drawing order.
    std::reverse(parts_of.begin(), parts_of.end());
    size_t next_part = 0;
    // New corners are numbered on from the mesh's vertices, so out.extra has to be placed directly
    // after them when drawn.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    rebatch(mesh, out.indices, out.batches, [&](size_t polygon) {
        const UiPolygon& p = mesh.polygons[polygon];
        if (fate[polygon] == Fate::Hidden) return;
        if (fate[polygon] == Fate::Whole) {
            const uint32_t count = static_cast<uint32_t>(p.vertex_count - 2) * 3;
            out.indices.insert(out.indices.end(), mesh.indices.begin() + p.first_index,
                               mesh.indices.begin() + p.first_index + count);
            return;
        }
        while (next_part < parts_of.size() && parts_of[next_part].first < polygon) ++next_part;
        for (; next_part < parts_of.size() && parts_of[next_part].first == polygon; ++next_part) {
            const Box& r = parts_of[next_part].second;
            // Copying the first corner and changing only its position is enough, because a plain
            // polygon has one colour and samples one point throughout.
            UiVertex corner = mesh.vertices[p.first_vertex];
            const uint32_t at = base + static_cast<uint32_t>(out.extra.size());
            for (const Vec2 q : {Vec2(r.x0, r.y0), Vec2(r.x0, r.y1), Vec2(r.x1, r.y1), Vec2(r.x1, r.y0)}) {
                corner.position = q;
                out.extra.push_back(corner);
            }
            out.indices.insert(out.indices.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
        }
    });
}

// Returns one rectangle round everything that may look different, or a zero one if the changes are
// all covered. The list is taken by value because it gets sorted.
Rect visible_damage(const UiMesh& mesh, std::vector<ChangedShape> changed, const WhitePoint& white) {
    if (changed.empty()) return {0, 0, 0, 0};
    std::sort(changed.begin(), changed.end(),
              [](const ChangedShape& a, const ChangedShape& b) { return a.polygon < b.polygon; });
    // Only covers over the changed shapes matter.
    Box reach{1e30f, 1e30f, -1e30f, -1e30f};
    const auto grow = [&reach](const Box& b) {
        if (!b.empty())
            reach = {std::min(reach.x0, b.x0), std::min(reach.y0, b.y0), std::max(reach.x1, b.x1), std::max(reach.y1, b.y1)};
    };
    for (const ChangedShape& c : changed) {
        const UiPolygon& p = mesh.polygons[c.polygon];
        grow(c.before);
        grow(seen_box(&mesh.vertices[p.first_vertex], p.vertex_count));
    }
    if (reach.empty()) return {0, 0, 0, 0};
    std::vector<Box> covers, parts;
    Box total{1e30f, 1e30f, -1e30f, -1e30f};
    const auto add_uncovered = [&](const Box& b) {
        if (b.empty()) return;
        // With too many pieces the whole box counts as damaged: more is redrawn than needed, but
        // nothing is missed.
        if (!uncovered(b, covers, parts, 16)) parts.assign(1, b);
        for (const Box& q : parts)
            total = {std::min(total.x0, q.x0), std::min(total.y0, q.y0), std::max(total.x1, q.x1),
                     std::max(total.y1, q.y1)};
    };
    BatchCursor batches(mesh);
    size_t next = changed.size();
    // Back to front, so that the covers met so far are those drawn after the shape.
    for (size_t k = mesh.polygons.size(); k-- > changed.front().polygon;) {
        const UiPolygon& p = mesh.polygons[k];
        const UiVertex* v = &mesh.vertices[p.first_vertex];
        const Texture2D* texture = batches.texture(p);
        if (next > 0 && changed[next - 1].polygon == k) {
            add_uncovered(seen_box(v, p.vertex_count));
            // A polygon may be listed more than once, and each old box counts too, since what it
            // used to cover must be redrawn. The changed polygon is not made a cover, as it may
            // have hidden less before the change.
            for (; next > 0 && changed[next - 1].polygon == k; --next) add_uncovered(changed[next - 1].before);
            continue;
        }
        add_covers(p, v, texture, white, covers, reach);
    }
    if (total.empty()) return {0, 0, 0, 0};
    return {total.x0, total.y0, total.x1 - total.x0, total.y1 - total.y0};
}

}  // namespace tl
