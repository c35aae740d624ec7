/*
 * Lays out a UI subtree one axis at a time. For each axis, measure() climbs from the leaves and
 * stores every walked group's needs in needs_, then arrange() descends, fitting objects and
 * placing children from those stored needs. Both walks follow only the skeleton, a set of layout
 * holders and their ancestors that is built beforehand or handed in. Results go straight into the
 * RectTransforms, so later steps read sizes that earlier steps wrote. The components themselves
 * just register with the Ui system and report changed settings.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace tl {

namespace {

// A disabled component counts as absent here, so switching one off takes its influence out of the
// layout without removing it.
template <class T>
T* enabled_component(const Object& o) {
    T* c = o.get_component<T>();
    return c && c->enabled() ? c : nullptr;
}

// The one test for taking part in a parent's layout. An object being destroyed is left out at
// once, and ignore_layout has no effect while its LayoutElement is disabled.
bool in_layout(const Object& o) {
    if (!o.active_self() || !o.rect() || o.destroying()) return false;
    const LayoutElement* e = enabled_component<LayoutElement>(o);
    return !(e && e->ignore_layout);
}

// The anchor's value is read as a cell of a 3 by 3 grid, row by row. Value 5 is column 2, row 1,
// giving 1 along x (far end) and 0.5 along y (middle).
float alignment_along(TextAnchor a, int axis) {
    const int column = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    return (axis == 0 ? column : row) * 0.5f;
}

}  // namespace

struct LayoutBuilder {
    using Sizes = LayoutGroup::Sizes;

    // The objects that hold a layout or lie above one: the rest of a tree has nothing to
    // measure or arrange, so the walks stay on these.
    const std::unordered_set<const Object*>& skeleton;
    bool walks(const Object& o) const { return o.active_self() && o.rect() && skeleton.count(&o) > 0; }

    // Takes the first source that applies: group, then text, then current size. A group's needs_
    // must already be measured for this axis, or stale numbers come back.
    static Sizes own_sizes(Object& o, int axis) {
        Sizes s;
        if (LayoutGroup* g = enabled_component<LayoutGroup>(o)) {
            s = g->needs_[axis];
        } else if (Text* t = enabled_component<Text>(o)) {
            // The height is asked for at the object's present width, so widths have to be arranged
            // before heights are measured.
            const Vec2 size = axis == 0 ? t->preferred_size() : t->preferred_size(o.rect()->size().x);
            s.min = 0;
            s.preferred = axis == 0 ? size.x : size.y;
        } else {
            s.preferred = o.rect()->size()[axis];
        }
        // Each value overrides on its own. Zero is a real setting and only a negative number
        // leaves the measured value standing.
        if (const LayoutElement* e = enabled_component<LayoutElement>(o)) {
            const float min = axis == 0 ? e->min_width : e->min_height;
            const float pref = axis == 0 ? e->preferred_width : e->preferred_height;
            const float flex = axis == 0 ? e->flexible_width : e->flexible_height;
            if (min >= 0) s.min = min;
            if (pref >= 0) s.preferred = pref;
            if (flex >= 0) s.flexible = flex;
        }
        // Keeps preferred from falling below min, which the clamp in place_children relies on: a
        // min of 50 with a preferred of 30 gives 50.
        s.preferred = std::max(s.preferred, s.min);
        return s;
    }

    // When the group does not control this axis the child's current size is both min and
    // preferred, so its LayoutElement sizes are not consulted.
    static Sizes child_sizes(const LayoutGroup& g, Object& child, int axis) {
        const bool control = axis == 0 ? g.control_child_width : g.control_child_height;
        Sizes s;
        if (control) {
            s = own_sizes(child, axis);
        } else {
            s.min = s.preferred = child.rect()->size()[axis];
        }
        // Forcing expansion raises a flexible weight of 0 to 1 but leaves a larger one, such as 3,
        // as it is.
        const bool expand = axis == 0 ? g.force_expand_width : g.force_expand_height;
        if (expand) s.flexible = std::max(s.flexible, 1.0f);
        return s;
    }

    static std::vector<Object*> layout_children(const Object& o) {
        std::vector<Object*> out;
        for (Object* c : o.children())
            if (in_layout(*c)) out.push_back(c);
        return out;
    }

    // Children before parents: what each group needs along the axis.
    void measure(Object& o, int axis) const {
        for (Object* c : o.children())
            if (walks(*c)) measure(*c, axis);
        LayoutGroup* g = enabled_component<LayoutGroup>(o);
        if (!g) return;
        // Along the group's own direction children add up; across it the largest one decides.
        const bool main = (axis == 0) == g->horizontal();
        const float pad = axis == 0 ? g->padding.left + g->padding.right : g->padding.top + g->padding.bottom;
        Sizes total;
        const auto kids = layout_children(o);
        for (size_t i = 0; i < kids.size(); ++i) {
            const Sizes s = child_sizes(*g, *kids[i], axis);
            if (main) {
                total.min += s.min;
                total.preferred += s.preferred;
                total.flexible += s.flexible;
            } else {
                total.min = std::max(total.min, s.min);
                total.preferred = std::max(total.preferred, s.preferred);
                total.flexible = std::max(total.flexible, s.flexible);
            }
        }
        // Three children with spacing 10 need 20 of gaps. The size test also keeps the unsigned
        // subtraction from wrapping for an empty group, which then needs just its padding.
        const float gaps = main && kids.size() > 1 ? g->spacing * static_cast<float>(kids.size() - 1) : 0;
        g->needs_[axis] = {total.min + pad + gaps, total.preferred + pad + gaps, total.flexible};
    }

    // Pins both anchors to the parent's left or top edge, so size_delta equals the size and offset
    // counts inward from that edge. With offset 10, size 40 and a centred pivot, x becomes 30 and
    // y becomes -30, as y points up. The other axis is written back unchanged.
    static void set_axis(RectTransform& r, int axis, float offset, float size) {
        Vec2 amin = r.anchor_min(), amax = r.anchor_max(), pos = r.anchored_position(), sd = r.size_delta();
        const Vec2 pivot = r.pivot();
        if (axis == 0) {
            amin.x = amax.x = 0;
            pos.x = offset + size * pivot.x;
            sd.x = size;
        } else {
            amin.y = amax.y = 1;
            pos.y = -(offset + size * (1 - pivot.y));
            sd.y = size;
        }
        r.set_anchors(amin, amax);
        r.set_anchored_position(pos);
        r.set_size_delta(sd);
    }

    // Parents before children: fitters size their object, groups place their children.
    void arrange(Object& o, int axis) const {
        RectTransform& rect = *o.rect();
        // Fitting comes before placing, so the children share out the fitted size and not the old
        // one.
        if (const ContentSizeFitter* f = enabled_component<ContentSizeFitter>(o)) {
            const auto fit = axis == 0 ? f->horizontal_fit : f->vertical_fit;
            if (fit == ContentSizeFitter::Fit::PreferredSize) {
                Vec2 size = rect.size();
                size[axis] = own_sizes(o, axis).preferred;
                // Keep the pivot's place: the fitted object grows away from its pivot.
                rect.set_size(size);
            }
        }
        if (LayoutGroup* g = enabled_component<LayoutGroup>(o)) place_children(*g, o, axis);
        for (Object* c : o.children())
            if (walks(*c)) arrange(*c, axis);
    }

    static void place_children(LayoutGroup& g, Object& o, int axis) {
        const auto kids = layout_children(o);
        if (kids.empty()) return;
        const bool main = (axis == 0) == g.horizontal();
        const float start_pad = axis == 0 ? g.padding.left : g.padding.top;
        const float pad = axis == 0 ? g.padding.left + g.padding.right : g.padding.top + g.padding.bottom;
        const float inner = o.rect()->size()[axis] - pad;
        const float align = alignment_along(g.child_alignment, axis);
        const bool control = axis == 0 ? g.control_child_width : g.control_child_height;

        std::vector<Sizes> sizes;
        for (Object* k : kids) sizes.push_back(child_sizes(g, *k, axis));
        if (!main) {
            for (size_t i = 0; i < kids.size(); ++i) {
                const Sizes& s = sizes[i];
                // The bounds are ordered in both cases, as std::clamp requires. With inner 200,
                // min 50 and preferred 120, the child gets 120, or 200 if flexible; with inner 30
                // it keeps 50 and overflows.
                const float size = control ? std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred)
                                           : s.preferred;
                set_axis(*kids[i]->rect(), axis, start_pad + (inner - size) * align, size);
            }
            return;
        }
        float sum_min = 0, sum_pref = 0, sum_flex = 0;
        for (const Sizes& s : sizes) {
            sum_min += s.min;
            sum_pref += s.preferred;
            sum_flex += s.flexible;
        }
        const float gaps = g.spacing * static_cast<float>(kids.size() - 1);
        std::vector<float> lengths(kids.size());
        for (size_t i = 0; i < kids.size(); ++i) lengths[i] = sizes[i].preferred;
        // Without control the lengths stay at the children's current sizes, and only their
        // positions change.
        if (control) {
            const float spare = inner - gaps - sum_pref;
            // Spare room is split by flexible weight. Inner 300, spacing 20 and two children
            // preferring 100 leave 80; weights 1 and 3 make them 120 and 160.
            if (spare > 0 && sum_flex > 0) {
                for (size_t i = 0; i < kids.size(); ++i) lengths[i] += spare * sizes[i].flexible / sum_flex;
            } else if (spare < 0 && sum_pref > sum_min) {
                // Shrinks all children by the same fraction between preferred and min. Two
                // children of min 40 and preferred 100 in 160 with a gap of 20 give t = 60 / 120 =
                // 0.5, so 70 each. Below the summed minimum t stays 0 and the block overflows.
                const float t = std::clamp((inner - gaps - sum_min) / (sum_pref - sum_min), 0.0f, 1.0f);
                for (size_t i = 0; i < kids.size(); ++i)
                    lengths[i] = sizes[i].min + (sizes[i].preferred - sizes[i].min) * t;
            }
        }
        float used = gaps;
        for (float l : lengths) used += l;
        float at = start_pad + (inner - used) * align;
        for (size_t i = 0; i < kids.size(); ++i) {
            set_axis(*kids[i]->rect(), axis, at, lengths[i]);
            at += lengths[i] + g.spacing;
        }
    }
};

namespace {
void layout_input_changed(const Component& c) {
    // A component whose id() is still zero reports nothing, so settings can be assigned while it
    // is being built.
    if (c.id()) c.engine().redraw().layout(c.object(), false);
}
}  // namespace

void LayoutElement::changed() const { layout_input_changed(*this); }
void LayoutGroup::changed() const { layout_input_changed(*this); }
void ContentSizeFitter::changed() const { layout_input_changed(*this); }

void LayoutGroup::on_enable() {
    if (Ui* ui = engine().find_system<Ui>()) ui->add_layout(*this);
}
void LayoutGroup::on_disable() {
    if (Ui* ui = engine().find_system<Ui>()) ui->remove_layout(*this);
}
void ContentSizeFitter::on_enable() {
    if (Ui* ui = engine().find_system<Ui>()) ui->add_layout(*this);
}
void ContentSizeFitter::on_disable() {
    if (Ui* ui = engine().find_system<Ui>()) ui->remove_layout(*this);
}

bool has_layout(const Object& o) {
    return enabled_component<LayoutGroup>(o) || enabled_component<ContentSizeFitter>(o);
}

// Stops at the first object already in the set, because its ancestors were added with it. That
// holds only if the set is filled through this function.
void add_to_skeleton(const Object& holder, std::unordered_set<const Object*>& skeleton) {
    for (const Object* o = &holder; o && skeleton.insert(o).second;) o = o->parent();
}

namespace {
// Inactive objects are collected too; walks() passes over them during the rebuild.
void find_layouts(const Object& o, std::unordered_set<const Object*>& skeleton) {
    if (has_layout(o)) add_to_skeleton(o, skeleton);
    for (const Object* c : o.children()) find_layouts(*c, skeleton);
}
}  // namespace

void rebuild_layout(RectTransform& root) {
    std::unordered_set<const Object*> skeleton;
    find_layouts(root.object(), skeleton);
    rebuild_layout(root, skeleton);
}

void rebuild_layout(RectTransform& root, const std::unordered_set<const Object*>& skeleton) {
    Object& o = root.object();
    const LayoutBuilder builder{skeleton};
    // Each measure must run just before the arrange of its axis, and the x pass must finish before
    // y begins. The root is visited without the walks() test.
    for (int axis = 0; axis < 2; ++axis) {
        builder.measure(o, axis);
        builder.arrange(o, axis);
    }
}

}  // namespace tl
