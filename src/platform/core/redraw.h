#pragma once
// What changed on screen since the picture there was drawn, as the setters tell it:
// which UI objects look different (their own shapes, or everything under them when they
// moved), whether the UI's structure changed (objects came, went, moved in the tree, or
// were switched on or off) and whether the 3D view changed. Nothing is compared: a frame
// is drawn because something said it changed. Objects that are not live or not active
// in the hierarchy show nothing, and say nothing. The renderer reads it when it draws
// and then clears it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/handle.h"

namespace tl {

class Engine;
class Object;

class Redraw {
public:
    // A UI object's own shapes look different (a colour, a picture, a text).
    void look(const Object& o) { mark(o, kLook); }
    // A UI object moved or changed size: every shape under it may have moved.
    void moved(const Object& o) { mark(o, kTree); }
    // The UI's shapes are to be built again as a whole (and every layout worked out again).
    void structure() {
        structure_ = true;
        layout_structure_ = true;
    }
    // What the 3D pass draws changed (a transform, a material, a light, a camera, ...).
    void view3d() { view3d_ = true; }
    // An object changed in place: a UI object (one with a rectangle) or a 3D one.
    void place_changed(const Object& o);

    // A UI object's size, or where it stands, changed (placed_only: only where it stands):
    // the layouts round it are to be worked out again.
    void layout(const Object& o, bool placed_only);

    struct Mark {
        SlotId object;
        bool tree;  // everything under it, not only its own shapes
    };
    struct LayoutMark {
        SlotId object;
        bool placed_only;
    };
    // The layout marks since the last call, and whether the structure changed since then;
    // the Ui takes them once a frame.
    bool take_layouts(std::vector<LayoutMark>& out, Engine& engine);
    const std::vector<Mark>& marks() const { return marks_; }
    bool structure_changed() const { return structure_; }
    bool view3d_changed() const { return view3d_; }
    bool ui_changed() const { return structure_ || !marks_.empty(); }
    bool any() const { return ui_changed() || view3d_; }
    // Forgets what was said of the UI's shapes (the objects' flags with it).
    void clear_ui(Engine& engine);
    void clear_view3d() { view3d_ = false; }

    // Beyond this many objects marked, the UI is built again whole.
    static constexpr size_t kMostMarks = 256;

private:
    static constexpr uint8_t kLook = 1, kTree = 2, kSized = 4, kPlaced = 8;
    void mark(const Object& o, uint8_t how);
    std::vector<Mark> marks_;
    std::vector<LayoutMark> layouts_;
    bool structure_ = false;
    bool layout_structure_ = false;
    bool view3d_ = false;
};

}  // namespace tl
