#pragma once
// The UI's drawing data for one frame: every graphic turns itself into triangles here, in
// screen pixels, on the CPU; the renderer uploads the result and draws it in few calls.
// A batch is a run of triangles that sample one texture with one kind of shader (see
// UiShader): each pixel pays only for the work its shape needs.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/rect_transform.h"

namespace tl {

class Texture2D;

enum class ShapeMode : uint8_t {
    Picture = 0,  // texture × colour
    Text = 1,     // signed-distance glyph: colour with the glyph's coverage
    Rounded = 2,  // texture × colour inside a rounded box (soft edge for shadows)
};

struct UiVertex {
    Vec2 position;   // screen pixels
    Vec2 uv;
    uint32_t color;  // RGBA, 8 bits each, red in the lowest byte
    Vec2 local;      // from the shape's centre, in the graphic's own units
    Vec2 half_size;  // half the shape's size, same units
    float radius;    // corner radius, same units
    float softness;  // width of the blurred edge (0: crisp)
    float mode;      // ShapeMode
    Vec4 clip;       // visible screen rectangle: x0, y0, x1, y1
};

// The shader a shape needs. Opaque kinds are plain pictures that hide what lies under
// them (every pixel opaque, wholly inside their clip): drawn without blending or a clip
// test. "Plain" kinds are only colour (they sample the atlas's white block, which is
// exactly 1): they read no texture. Rounded kinds are crisp-edged, soft kinds blurred
// (shadows).
enum class UiShader : uint8_t {
    Opaque, OpaquePlain, Picture, Plain, Text, Rounded, RoundedPlain, Soft, SoftPlain,
};
constexpr int kUiShaderCount = 9;
inline bool is_opaque(UiShader s) { return s == UiShader::Opaque || s == UiShader::OpaquePlain; }

struct UiBatch {
    Texture2D* texture = nullptr;
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    UiShader shader = UiShader::Picture;
};

// One shape as written: its vertices and its fan of triangles.
struct UiPolygon {
    uint32_t first_vertex = 0;
    uint32_t first_index = 0;
    uint16_t vertex_count = 0;
    bool opaque = false;
    bool plain = false;  // one colour, no shape: any part of it may be drawn alone
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    std::vector<UiPolygon> polygons;  // in drawing order
    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        polygons.clear();
    }
};

// Where a shape is plain colour: the shared white texture and the point of it that is white.
struct WhitePoint {
    const Texture2D* texture = nullptr;
    Vec2 uv{0, 0};
};

// What is worth drawing of a mesh on a screen of `screen` size: shapes wholly off the
// screen, outside their clip or under what opaque shapes drawn after them surely cover
// (see add_covers) are left out, and a plain rectangle partly under such covers keeps
// only its uncovered parts (whose corners go to `extra`, numbered after the mesh's own
// vertices). The picture does not change. Batches keep their order; empty ones are dropped.
struct UiDrawList {
    std::vector<UiVertex> extra;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
};
void visible_parts(const UiMesh& mesh, Vec2 screen, const WhitePoint& white, UiDrawList& out);

uint32_t pack_color(const Color& c);

// Writes a mesh's polygons again batch by batch, in drawing order: `emit(k)` appends what
// of polygon k is kept to `indices`; each batch comes out with the indices its polygons
// added, and batches left empty are dropped.
template <class Emit>
void rebatch(const UiMesh& mesh, std::vector<uint32_t>& indices, std::vector<UiBatch>& batches, Emit&& emit) {
    const size_t n = mesh.polygons.size();
    size_t polygon = 0;
    for (const UiBatch& batch : mesh.batches) {
        UiBatch b = batch;
        b.first_index = static_cast<uint32_t>(indices.size());
        const uint32_t end = batch.first_index + batch.index_count;
        for (; polygon < n && mesh.polygons[polygon].first_index < end; ++polygon) emit(polygon);
        b.index_count = static_cast<uint32_t>(indices.size()) - b.first_index;
        if (b.index_count > 0) batches.push_back(b);
    }
}

// Screen rectangles of shapes, for working out what hides what.
struct ScreenBox {
    float x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
ScreenBox screen_bounds(const UiVertex* v, int n);
// The parts of `b` outside `cut`, at most four bands, appended to out.
void subtract_box(const ScreenBox& b, const ScreenBox& cut, std::vector<ScreenBox>& out);
// Whether four corners are those of the upright rectangle `box`, two on each side (not a
// sliver folded onto a line).
bool is_upright_rect(const UiVertex* v, const ScreenBox& box);
// What of a shape can show: its corners' box within its clip rectangle.
ScreenBox seen_box(const UiVertex* v, int n);

// The screen rectangles a shape (of `texture`) surely paints over with opaque colour, as
// far as they reach into `within`, added to `covers`: an opaque picture, or a crisp
// rounded box of opaque colour as the cross its rounded corners leave, a few pixels clear
// of its smoothed edge. The one rule of what hides what, for drawing (visible_parts) and
// for drawing again (visible_damage).
void add_covers(const UiPolygon& p, const UiVertex* v, const Texture2D* texture, const WhitePoint& white,
                std::vector<ScreenBox>& covers, const ScreenBox& within);

// A shape whose vertices were written again in place, and the box of it that showed before.
struct ChangedShape {
    uint32_t polygon;
    ScreenBox before;
};
// The screen rectangle that holds every pixel that can differ after shapes of `mesh` were
// written again: their boxes before and now, less what unchanged shapes drawn after them
// cover (a held card over its blinking slot). Empty when no change shows.
Rect visible_damage(const UiMesh& mesh, std::vector<ChangedShape> changed, const WhitePoint& white);

// What a graphic uses to add its triangles. The drawing pass sets the matrix (the
// graphic's local space to the screen), the clip rectangle and the tint of its parents.
class UiMeshWriter {
public:
    explicit UiMeshWriter(UiMesh& mesh) : mesh_(mesh) {}

    void set_matrix(const Mat4& local_to_screen) { matrix_ = local_to_screen; }
    const Mat4& matrix() const { return matrix_; }
    void set_clip(const Vec4& clip) { clip_ = clip; }
    const Vec4& clip() const { return clip_; }
    // Multiplies every colour written (a parent button's tint, a group's fade).
    void set_tint(const Color& tint) { tint_ = tint; }
    const Color& tint() const { return tint_; }
    // Where plain white lies, for shapes that are only colour: a texture and the texture
    // rectangle to sample (all white).
    void set_white(Texture2D* texture, const Vec4& uv) {
        white_ = texture;
        white_uv_ = uv;
    }
    Texture2D* white() const { return white_; }
    const Vec4& white_uv() const { return white_uv_; }

    // The texture and shape of the next triangles. `center`, `half_size`, `radius` and
    // `softness` are in local units and only matter for rounded shapes.
    void set_shape(Texture2D* texture, ShapeMode mode, Vec2 center = {}, Vec2 half_size = {}, float radius = 0,
                   float softness = 0);
    // A rectangle in local units with its texture rectangle (u0, v0, u1, v1). A rounded
    // shape of plain colour is written as its edges and a middle of plain colour, which
    // the cheapest shader draws (and which, opaque, hides what lies under it).
    void quad(const Rect& local, const Vec4& uv, const Color& color);
    // Writes rounded shapes whole instead (for tests that compare the two pictures).
    bool whole_rounded_shapes = false;
    // A convex polygon (a fan from the first point), texture coordinates per point.
    void polygon(const Vec2* points, const Vec2* uvs, int count, const Color& color);
    // Whether a local rectangle lies wholly outside the clip rectangle (can be skipped).
    bool culled(const Rect& local) const;

private:
    UiVertex make_vertex(Vec2 local, Vec2 uv, uint32_t color) const;
    void plain_quad(const Rect& r, const Vec4& uv, const Color& color);
    void ensure_batch(UiShader shader);

    UiMesh& mesh_;
    Mat4 matrix_{1};
    Vec4 clip_{-1e9f, -1e9f, 1e9f, 1e9f};
    Color tint_{};
    Texture2D* white_ = nullptr;
    Vec4 white_uv_{0, 0, 1, 1};
    Texture2D* texture_ = nullptr;
    ShapeMode mode_ = ShapeMode::Picture;
    Vec2 center_{}, half_{};
    float radius_ = 0, softness_ = 0;
};

}  // namespace tl
