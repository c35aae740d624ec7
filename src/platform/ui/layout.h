#pragma once
// Automatic layout: horizontal and vertical groups place their active children in
// sibling order (left to right, top to bottom) inside their padding, with spacing, an
// alignment for the children as a block, and optionally their sizes. A content size
// fitter sizes its own object to what its group or text needs.
//
// A child's sizes along an axis: its LayoutElement's values where set, else its own
// layout group's needs, else its text's, else its current size. Flexible sizes (from
// LayoutElement, or forced by the group) share out space left over.
//
// Layouts are rebuilt before pointer routing and before drawing each frame;
// rebuild_layout() does it at once, so that positions are right in the same frame.
// The rebuild runs widths first (children before parents, then parents place their
// children), then heights the same way, so wrapped text knows its width.
#include <unordered_set>

#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace tl {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public ComponentT<LayoutElement> {
public:
    bool visual() const override { return true; }
    // Negative values are unset.
    float min_width = -1, min_height = -1;
    float preferred_width = -1, preferred_height = -1;
    float flexible_width = -1, flexible_height = -1;
    // Left out of its parent's layout (and placed by hand).
    bool ignore_layout = false;
    // The settings are set as the element is built; a change once it has been laid out is
    // followed by changed(), and the layout round it is worked out again.
    void changed() const;
};

class LayoutGroup : public Component {
public:
    bool visual() const override { return true; }
    using component_self = LayoutGroup;
    bool is_type(const void* key) const override { return key == &kComponentKey<LayoutGroup>; }
    Padding padding;
    float spacing = 0;
    TextAnchor child_alignment = TextAnchor::UpperLeft;
    bool control_child_width = false, control_child_height = false;
    bool force_expand_width = false, force_expand_height = false;
    // As a layout element's settings: a change once laid out is followed by changed().
    void changed() const;

    virtual bool horizontal() const = 0;
    // What the group needs along an axis (0: x, 1: y), as of the last rebuild.
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    const Sizes& needs(int axis) const { return needs_[axis]; }

    // The UI rebuilds only the trees that hold a layout (see Ui::update_canvases).
    void on_enable() override;
    void on_disable() override;

private:
    friend struct LayoutBuilder;
    Sizes needs_[2];
};

class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, LayoutGroup> {
public:
    bool visual() const override { return true; }
    bool horizontal() const override { return true; }
};

class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, LayoutGroup> {
public:
    bool visual() const override { return true; }
    bool horizontal() const override { return false; }
};

class ContentSizeFitter : public ComponentT<ContentSizeFitter> {
public:
    bool visual() const override { return true; }
    enum class Fit { Unconstrained, PreferredSize };
    Fit horizontal_fit = Fit::Unconstrained;
    Fit vertical_fit = Fit::Unconstrained;
    // As a layout element's settings: a change once laid out is followed by changed().
    void changed() const;

    void on_enable() override;
    void on_disable() override;
};

// Whether an object carries an enabled layout group or size fitter.
bool has_layout(const Object& o);

// Rebuilds every layout group and size fitter in the subtree of `root` at once.
void rebuild_layout(RectTransform& root);
// The same, given every object of the subtree that holds a layout and every object above
// one (add_to_skeleton): the walks leave out the parts with nothing to lay out.
void rebuild_layout(RectTransform& root, const std::unordered_set<const Object*>& skeleton);
void add_to_skeleton(const Object& holder, std::unordered_set<const Object*>& skeleton);

}  // namespace tl
