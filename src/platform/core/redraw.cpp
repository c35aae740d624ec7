/*
 * Collects marks of what changed until the renderer or the layouts take them. Bits in the object's
 * redraw_marks_ show what it has already reported, which keeps repeated setter calls cheap.
 * Picture marks and layout marks have their own bits, lists and whole-rebuild flags, so clearing
 * one kind leaves the other.
 */
#include "platform/core/redraw.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace tl {

void Redraw::mark(const Object& o, uint8_t how) {
    if (!o.live() || !o.active_in_hierarchy() || structure_) return;
    if ((o.redraw_marks_ & how) == how) return;
    const bool fresh = (o.redraw_marks_ & (kLook | kTree)) == 0;
    o.redraw_marks_ |= how;
    if (!fresh) {
        // Marked already this picture: only a look that becomes a move changes the mark.
        for (Mark& m : marks_)
            if (m.object == o.id()) m.tree = m.tree || how == kTree;
        return;
    }
    if (marks_.size() >= kMostMarks) {
        structure_ = true;
        return;
    }
    marks_.push_back({o.id(), how == kTree});
}

void Redraw::place_changed(const Object& o) {
    if (!o.live() || !o.active_in_hierarchy()) return;
    if (o.rect()) {
        moved(o);
    } else {
        view3d_ = true;
    }
}

void Redraw::clear_ui(Engine& engine) {
    // Marks hold ids, not pointers, so an object gone since then is skipped.
    for (const Mark& m : marks_)
        if (Object* o = engine.object_at(m.object)) o->redraw_marks_ &= static_cast<uint8_t>(~(kLook | kTree));
    marks_.clear();
    structure_ = false;
}

void Redraw::layout(const Object& o, bool placed_only) {
    if (!o.live() || layout_structure_) return;
    const uint8_t how = placed_only ? kPlaced : kSized;
    // A size mark covers a later placed-only one. The other way round a second entry is added, so
    // one object can appear twice.
    if (o.redraw_marks_ & (how | kSized)) return;
    o.redraw_marks_ |= how;
    if (layouts_.size() >= kMostMarks) {
        layout_structure_ = true;
        return;
    }
    layouts_.push_back({o.id(), placed_only});
}

bool Redraw::take_layouts(std::vector<LayoutMark>& out, Engine& engine) {
    for (const LayoutMark& m : layouts_)
        if (Object* o = engine.object_at(m.object)) o->redraw_marks_ &= static_cast<uint8_t>(~(kSized | kPlaced));
    // Whatever the caller had in out is discarded.
    out.swap(layouts_);
    layouts_.clear();
    return std::exchange(layout_structure_, false);
}

}  // namespace tl
