#pragma once
// The UI service: the canvases, the fonts, the shared white sprite and the immediate-mode
// overlay. Before pointer routing each frame (and before each drawing) it fits every
// canvas to the screen and rebuilds every layout; drawing turns all canvases, then the
// overlay, into one mesh.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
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
    // Fits the canvases to the screen and rebuilds their layouts.
    void update_canvases();

    // Visits every active object of every canvas in drawing order, with its clip
    // rectangle (x0, y0, x1, y1 in screen pixels) and the tint its parents give it.
    template <class Fn>
    void walk(Fn&& visit) {
        for (Canvas* c : canvases()) walk_tree(c->object(), kNoClip, Color{}, visit);
    }

    // The mesh of the whole UI for this frame (canvases, then the overlay).
    UiMesh& build_mesh();
    // The mesh as last built.
    const UiMesh& mesh() const { return mesh_; }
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
    };
    Engine& engine_;
    FontLibrary fonts_;
    std::shared_ptr<Sprite> white_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<SlotId> layouts_;
    std::unordered_set<const Object*> skeleton_;  // the objects the layout walks visit
    std::unordered_map<uint64_t, uint64_t> built_;  // layout roots by id: their signature when last rebuilt
    std::vector<Label> labels_;
    UiMesh mesh_;
};

}  // namespace tl
