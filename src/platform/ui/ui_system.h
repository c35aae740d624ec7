#pragma once
// The UI service: the canvases, the fonts, the shared white sprite and the immediate-mode
// overlay. Before pointer routing each frame (and before each drawing) it fits every
// canvas to the screen and works out again the layouts whose inputs changed; drawing
// turns all canvases, then the overlay, into one mesh, kept from one picture to the next:
// only the shapes of the objects that said they changed (see core/redraw.h) are written
// again, in place, and the part of the screen they touch is what changed.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/redraw.h"
#include "platform/core/service.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/mesh.h"
#include "platform/ui/text.h"

namespace tl {

class Ui;
struct Sprite;

// A component that draws immediate-mode overlay labels: on_overlay runs whenever a
// picture is drawn, on every active, enabled drawer, after all canvases.
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void on_overlay(Ui& ui) = 0;
};

class Ui : public Service {
public:
    explicit Ui(Engine& engine);
    ~Ui() override;

    FontLibrary& fonts() { return fonts_; }
    // The logical screen in pixels.
    Vec2 screen_size() const;

    // Draws a label over everything in this frame's picture. `top_left` is a screen
    // rectangle with the origin at the upper left (x, y of its top-left corner), as
    // scripts and screenshots measure. Labels asked for during a frame are kept until the
    // next frame begins; those asked for in on_overlay are drawn at once.
    void overlay_label(const Rect& top_left, const std::string& text, const TextStyle& style);

    // Canvases, in drawing order.
    std::vector<Canvas*> canvases() const;
    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);
    // Layout groups and size fitters, while enabled on an active object.
    void add_layout(Component& layout);
    void remove_layout(Component& layout);
    // Fits the canvases to the screen and works out again the layouts whose inputs
    // changed (every one after a change of the scene's structure).
    void update_canvases();

    // Visits every active object of every canvas in drawing order, with its clip
    // rectangle (x0, y0, x1, y1 in screen pixels) and the tint its parents give it.
    template <class Fn>
    void walk(Fn&& visit) {
        for (Canvas* c : canvases()) walk_tree(c->object(), kNoClip, Color{}, visit);
    }

    // The mesh of the whole UI for this frame (canvases, then the overlay), built whole
    // apart from the one kept for the window (a screenshot's).
    UiMesh& build_mesh();
    // The mesh kept for the window, as last brought up to date (update_mesh).
    const UiMesh& mesh() const { return mesh_; }

    // Brings the kept mesh up to date with what the engine's Redraw says changed since the
    // last call, and takes those marks: the shapes of the objects marked are written
    // again in place where they keep their number and kinds, else the mesh is built whole.
    struct Update {
        bool changed = false;  // the mesh differs from the one before
        bool whole = false;    // built whole: every pixel may differ
        Rect area;             // else: where pixels may differ (empty: the change is hidden)
    };
    Update update_mesh();

    // Rounded shapes written whole rather than in pieces (see UiMeshWriter).
    bool whole_rounded_shapes = false;

    void frame_begin() override;
    void pre_update() override;

    static constexpr Vec4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

private:
    static bool object_clip_and_tint(const Object& o, Vec4& clip, Color& tint);
    template <class Fn>
    static void walk_tree(Object& o, Vec4 clip, Color tint, Fn& visit) {
        if (!o.active_in_hierarchy() || o.destroying()) return;
        if (!object_clip_and_tint(o, clip, tint)) return;
        visit(o, clip, tint);
        for (Object* child : o.children()) walk_tree(*child, clip, tint, visit);
    }

    struct Label {
        Rect rect;
        std::string text;
        TextStyle style;
        bool operator==(const Label& o) const;
    };
    // The part of the kept mesh an object's graphics wrote, by the object's slot.
    struct Part {
        uint32_t generation = 0;  // of the object; 0: none
        uint32_t first_polygon = 0, polygon_count = 0;
        Vec4 clip;
        Color tint;
    };
    void prepare_writer(UiMeshWriter& writer);
    // Writes every canvas, then the overlay; `keep`: as the kept mesh, noting each
    // object's part and the overlay drawers.
    void write_whole(UiMesh& mesh, bool keep);
    // Writes the shapes of `o`'s graphics; false when it has none to draw.
    static bool write_graphics(Object& o, UiMeshWriter& writer);
    // Writes `o`'s shapes again in place; false when they no longer fit their part.
    bool patch(Object& o, const Vec4& clip, const Color& tint);
    // The same for `o` and everything under it, with the clip and tint it has now.
    bool patch_tree(Object& o);
    const Part* part_of(const Object& o) const;
    // Every object the marks name: each marked one, and all under those that moved.
    template <class Fn>
    void for_each_marked(Fn&& fn);
    // After a patch that did not fit: the mesh built again, and where what the marked
    // objects showed before and show now differs.
    Update rebuild_for_marks();
    void collect_overlay(std::vector<Label>& out);
    void write_overlay(UiMeshWriter& writer, const std::vector<Label>& labels);

    Engine& engine_;
    FontLibrary fonts_;
    std::shared_ptr<Sprite> white_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<SlotId> layouts_;
    bool layouts_changed_ = true;  // a layout came or went: the skeleton is out of date
    std::unordered_set<const Object*> skeleton_;  // the objects the layout walks visit
    std::vector<Redraw::LayoutMark> layout_marks_;
    std::vector<Label> labels_;  // asked for during this frame
    std::vector<Label> shown_labels_;  // the overlay as written in the mesh
    UiMesh mesh_;
    UiMesh fresh_;  // built whole for a screenshot
    bool mesh_valid_ = false;  // the kept mesh holds the last picture
    std::vector<Part> parts_;  // by object slot index
    std::vector<Ref<Component>> drawers_;  // overlay drawers, found as the mesh was built whole
    UiMesh scratch_;
    std::vector<ChangedShape> changed_;  // the shapes written again in this update
};

}  // namespace tl
