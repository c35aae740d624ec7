/*
 * Keeps a UI mesh in step with the objects on the canvases, rewriting as little of it as it can.
 * Layouts are settled first, since shapes depend on the rectangles they set. Then the objects
 * marked for redraw are written into a scratch mesh and copied over their old vertices when the
 * number and kinds of shapes agree; otherwise the whole mesh is written again. The parts table
 * links an object's slot to its polygons in the kept mesh, so the two must be rebuilt together.
 * The list of changed shapes carries earlier screen boxes along to the damage calculation.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/core/input.h"
#include "platform/core/redraw.h"
#include "platform/gpu/texture.h"
#include "platform/io/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/sprite.h"

namespace tl {

Ui::Ui(Engine& engine) : engine_(engine), white_(Sprite::white()) {
    if (auto* resources = engine.find_system<Resources>()) install_sprite_loader(*resources);
}

Ui::~Ui() = default;

Vec2 Ui::screen_size() const {
    if (auto* input = engine_.find_system<Input>()) return input->screen_size();
    return {1080, 1920};
}

void Ui::overlay_label(const Rect& top_left, const std::string& text, const TextStyle& style) {
    labels_.push_back({top_left, text, style});
}

std::vector<Canvas*> Ui::canvases() const {
    std::vector<Canvas*> out;
    out.reserve(canvases_.size());
    for (const Ref<Canvas>& c : canvases_)
        if (Canvas* p = c.get(); p && p->active_and_enabled() && !p->object().parent()) out.push_back(p);
    // The stable sort leaves canvases of equal order in the order they were registered.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sort_order() < b->sort_order(); });
    return out;
}

void Ui::add_canvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& c) { return !c; }),
                    canvases_.end());
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void Ui::remove_canvas(Canvas& canvas) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; }),
                    canvases_.end());
}

void Ui::add_layout(Component& layout) {
    if (std::find(layouts_.begin(), layouts_.end(), layout.id()) == layouts_.end()) layouts_.push_back(layout.id());
    // Set even for a layout already listed, which makes the next update rebuild the skeleton and
    // go over all the trees.
    layouts_changed_ = true;
}

void Ui::remove_layout(Component& layout) {
    layouts_.erase(std::remove(layouts_.begin(), layouts_.end(), layout.id()), layouts_.end());
    layouts_changed_ = true;
}

void Ui::update_canvases() {
    const Vec2 screen = screen_size();
    for (Canvas* c : canvases()) c->fit_to_screen(screen);
    Redraw& redraw = engine_.redraw();
    // take_layouts stands on the left of the || so that it runs, and takes the pending marks, even
    // when layouts_changed_ is already set.
    const bool all = redraw.take_layouts(layout_marks_, engine_) || layouts_changed_;
    if (!all && layout_marks_.empty()) return;
    // The trees that hold a layout, each from its topmost layout.
    std::vector<Object*> roots;
    if (layouts_changed_) skeleton_.clear();
    // Compacts the list in place while walking it: ids whose component is gone are overwritten and
    // the rest keep their order.
    size_t kept = 0;
    for (SlotId id : layouts_) {
        Component* layout = engine_.component_at(id);
        if (!layout) continue;
        layouts_[kept++] = id;
        Object* root = &layout->object();
        if (layouts_changed_) add_to_skeleton(*root, skeleton_);
        // The climb goes on past parents without a layout. With a layout on A, none on its child B
        // and one on B's child C, starting at C still ends at A.
        for (Object* o = root->parent(); o; o = o->parent())
            if (has_layout(*o)) root = o;
        // Several layouts can share one topmost object, so the search keeps a tree from being
        // rebuilt twice.
        if (root->active_in_hierarchy() && root->rect() && std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    }
    layouts_.resize(kept);
    layouts_changed_ = false;
    // Only the trees whose inputs changed: a size within them, or where something they
    // lay out stands (where a tree's root itself stands moves it whole, a scrolled list,
    // and changes nothing inside).
    std::vector<Object*> todo;
    if (all) {
        todo = roots;
    } else {
        for (const Redraw::LayoutMark& m : layout_marks_) {
            Object* o = engine_.object_at(m.object);
            if (!o) continue;
            Object* root = nullptr;
            // A mark for a mere change of place starts at the parent, as the object's own insides
            // are unaffected; a size change starts at the object itself.
            for (Object* x = m.placed_only ? o->parent() : o; x; x = x->parent())
                if (has_layout(*x)) root = x;
            if (root && std::find(roots.begin(), roots.end(), root) != roots.end() &&
                std::find(todo.begin(), todo.end(), root) == todo.end())
                todo.push_back(root);
        }
    }
    for (Object* root : todo) rebuild_layout(*root->rect(), skeleton_);
    // What the rebuilds moved is their own doing, not a change of their inputs.
    redraw.take_layouts(layout_marks_, engine_);
    layout_marks_.clear();
}

// Narrows the clip and multiplies the tint in place, so callers pass copies or values meant to
// accumulate down the tree. The clip holds the low corner in x, y and the high corner in z, w: 0
// to 100 under a mask from 50 to 150 becomes 50 to 100. False means nothing is left to see, and
// then the outputs may be only partly updated.
bool Ui::object_clip_and_tint(const Object& o, Vec4& clip, Color& tint) {
    for (const auto& c : o.components()) {
        Component* comp = c.get();
        if (!comp->enabled()) continue;
        if (auto* b = component_cast<Button>(comp)) {
            const Color t = b->tint();
            tint = {tint.r * t.r, tint.g * t.g, tint.b * t.b, tint.a * t.a};
        } else if (component_cast<RectMask>(comp) && o.rect()) {
            const Rect r = o.rect()->world_rect();
            clip = {std::max(clip.x, r.x), std::max(clip.y, r.y), std::min(clip.z, r.x + r.w),
                    std::min(clip.w, r.y + r.h)};
            if (clip.z <= clip.x || clip.w <= clip.y) return false;
        }
    }
    return true;
}

void Ui::frame_begin() { labels_.clear(); }

void Ui::pre_update() { update_canvases(); }

// Decides whether the overlay has to be written again, so a new field in TextStyle must be
// compared here too, or a change to it goes unseen. Sprite sets are compared by pointer, not by
// content.
bool Ui::Label::operator==(const Label& o) const {
    const TextStyle& a = style;
    const TextStyle& b = o.style;
    return rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w && rect.h == o.rect.h && text == o.text &&
           a.font_size == b.font_size && a.color == b.color && a.alignment == b.alignment && a.wrap == b.wrap &&
           a.bold == b.bold && a.rich_text == b.rich_text && a.line_spacing == b.line_spacing &&
           a.min_font_size == b.min_font_size && a.sprites == b.sprites;
}

// Shared by the full build and by patch, which compares and replaces shapes of the one with shapes
// of the other, so both need the same writer settings.
void Ui::prepare_writer(UiMeshWriter& writer) {
    writer.whole_rounded_shapes = whole_rounded_shapes;
    writer.set_white(fonts_.atlas().texture().get(), fonts_.atlas().white_uv());
}

// Returns true when the object has an active graphic, even if that wrote no polygons. A full build
// then records a part with a count of zero.
bool Ui::write_graphics(Object& o, UiMeshWriter& writer) {
    const Outline* outline = o.get_component<Outline>();
    if (outline && !outline->enabled()) outline = nullptr;
    bool any = false;
    for (const auto& c : o.components()) {
        auto* g = component_cast<Graphic>(c.get());
        if (!g || !g->active_and_enabled() || !o.rect()) continue;
        any = true;
        // Written ahead of the graphic so that the outline comes first in the mesh.
        if (outline) g->populate_outline(writer, *outline);
        g->populate(writer);
    }
    return any;
}

void Ui::collect_overlay(std::vector<Label>& out) {
    // Those of this frame, then those the drawers ask for now.
    const size_t kept = labels_.size();
    // The cast needs no test here, as write_whole puts a component in this list only after the
    // same cast has succeeded.
    for (const Ref<Component>& d : drawers_)
        if (Component* c = d.get(); c && c->active_and_enabled()) dynamic_cast<OverlayDrawer*>(c)->on_overlay(*this);
    out.assign(labels_.begin(), labels_.end());
    // Cuts off what the drawers have just added. A frame can come through here twice, once to
    // compare the labels and once in the full build, and would otherwise gather them double.
    labels_.resize(kept);
}

void Ui::write_overlay(UiMeshWriter& writer, const std::vector<Label>& labels) {
    writer.set_matrix(Mat4(1));
    writer.set_clip(kNoClip);
    writer.set_tint(Color{});
    const float screen_h = screen_size().y;
    for (const Label& l : labels) {
        const TextLayout layout = layout_text(l.text, l.style, l.rect.size(), fonts_);
        // Label rectangles are measured down from the top of the screen, while the mesh counts up
        // from the bottom. On a screen 1920 high, y 100 and height 50 give an origin of 1770.
        emit_text(writer, layout, {l.rect.x, screen_h - l.rect.y - l.rect.h}, l.style.color);
    }
}

// Writes to a mesh of its own without keeping parts, so the mesh that update_mesh patches and its
// records stay as they were.
UiMesh& Ui::build_mesh() {
    update_canvases();
    write_whole(fresh_, false);
    return fresh_;
}

// With keep set, the parts, the shown labels and the valid flag are renewed along with the mesh;
// patching relies on all of them describing the same build.
void Ui::write_whole(UiMesh& mesh, bool keep) {
    mesh.clear();
    if (keep) parts_.clear();
    UiMeshWriter writer(mesh);
    prepare_writer(writer);
    walk([&](Object& o, const Vec4& clip, const Color& tint) {
        const auto first = static_cast<uint32_t>(mesh.polygons.size());
        writer.set_matrix(o.world_matrix());
        writer.set_clip(clip);
        writer.set_tint(tint);
        if (!write_graphics(o, writer) || !keep) return;
        const SlotId id = o.id();
        // The table is indexed by slot, and the generation stored beside the range tells a later
        // object in a reused slot from the one that was drawn.
        if (parts_.size() <= id.index) parts_.resize(id.index + 1);
        parts_[id.index] = {id.generation, first, static_cast<uint32_t>(mesh.polygons.size()) - first, clip, tint};
    });

    // The overlay's drawers, wherever they are.
    drawers_.clear();
    std::vector<Object*> stack = engine_.live_roots();
    // The stack pops from its end, so roots and children go in reversed to come out in tree order,
    // which fixes the order of the drawers' labels.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->active_in_hierarchy() || o->destroying()) continue;
        for (const auto& c : o->components())
            if (dynamic_cast<OverlayDrawer*>(c.get())) drawers_.emplace_back(c.get());
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    std::vector<Label> labels;
    collect_overlay(labels);
    write_overlay(writer, labels);
    if (!keep) return;
    shown_labels_.swap(labels);
    mesh_valid_ = true;
}

namespace {
// The batch a polygon of a mesh is drawn in.
const UiBatch* batch_of(const UiMesh& mesh, const UiPolygon& p) {
    // Finds the first batch starting beyond the index; the one before it holds the polygon. With
    // batches at 0, 30 and 90, index 45 stops at 90 and yields the one at 30. The batches must be
    // in ascending order of first_index.
    auto it = std::upper_bound(mesh.batches.begin(), mesh.batches.end(), p.first_index,
                               [](uint32_t index, const UiBatch& b) { return index < b.first_index; });
    return it == mesh.batches.begin() ? nullptr : &*(it - 1);
}
}  // namespace

// Writes the object afresh into the scratch mesh, then works in two passes: the first checks that
// the shapes agree, the second copies. A refusal therefore leaves this object's vertices
// untouched, though objects patched earlier in the same update stay changed.
bool Ui::patch(Object& o, const Vec4& clip, const Color& tint) {
    const SlotId id = o.id();
    Part* part = id.index < parts_.size() && parts_[id.index].generation == id.generation ? &parts_[id.index] : nullptr;
    scratch_.clear();
    UiMeshWriter writer(scratch_);
    prepare_writer(writer);
    writer.set_matrix(o.world_matrix());
    writer.set_clip(clip);
    writer.set_tint(tint);
    write_graphics(o, writer);
    const size_t count = scratch_.polygons.size();
    // An object missing from the kept mesh has no place to be written to, so this succeeds only if
    // it draws nothing now as well.
    if (!part) return count == 0;
    if (count != part->polygon_count) return false;
    for (size_t k = 0; k < count; ++k) {
        const UiPolygon& now = scratch_.polygons[k];
        const UiPolygon& was = mesh_.polygons[part->first_polygon + k];
        const UiBatch* nb = batch_of(scratch_, now);
        const UiBatch* wb = batch_of(mesh_, was);
        // Vertices are copied over the old ones while indices and batches stay, so vertex count,
        // flags, texture and shader must all match.
        if (now.vertex_count != was.vertex_count || now.opaque != was.opaque || now.plain != was.plain || !nb || !wb ||
            nb->texture != wb->texture || nb->shader != wb->shader)
            return false;
    }
    for (size_t k = 0; k < count; ++k) {
        const UiPolygon& now = scratch_.polygons[k];
        const uint32_t polygon = part->first_polygon + static_cast<uint32_t>(k);
        UiVertex* kept = &mesh_.vertices[mesh_.polygons[polygon].first_vertex];
        const UiVertex* fresh = &scratch_.vertices[now.first_vertex];
        // Identical vertices are not reported as changed, so a mark that alters nothing causes no
        // damage.
        if (std::memcmp(kept, fresh, now.vertex_count * sizeof(UiVertex)) == 0) continue;
        // The old box has to be measured before the copy below overwrites the vertices it is read
        // from.
        changed_.push_back({polygon, seen_box(kept, now.vertex_count)});
        std::copy_n(fresh, now.vertex_count, kept);
    }
    // Kept for the next update, which patches a single marked object with these values instead of
    // climbing to its canvas.
    part->clip = clip;
    part->tint = tint;
    return true;
}

bool Ui::patch_tree(Object& root) {
    // The clip and tint the object's parents give it, from its canvas down.
    std::vector<const Object*> chain;
    for (const Object* o = root.parent(); o; o = o->parent()) chain.push_back(o);
    const Object& top = chain.empty() ? root : *chain.back();
    const Canvas* canvas = top.get_component<Canvas>();
    // Only a canvas on the topmost object counts. True here means that there is nothing to patch,
    // not that something was written.
    if (!canvas || !canvas->active_and_enabled()) return true;  // not drawn
    Vec4 clip = kNoClip;
    Color tint{};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (!object_clip_and_tint(**it, clip, tint)) return false;  // clipped away: perhaps not when built
    bool fits = true;
    // Clip and tint are passed by value, so what one child narrows does not reach its siblings.
    const auto visit = [&](auto& self, Object& o, Vec4 c, Color t) -> void {
        if (!fits || !o.active_in_hierarchy() || o.destroying()) return;
        // What is clipped away now may not have been when the mesh was built: built again.
        if (!object_clip_and_tint(o, c, t)) {
            fits = false;
            return;
        }
        if (!patch(o, c, t)) {
            fits = false;
            return;
        }
        for (Object* child : o.children()) self(self, *child, c, t);
    };
    visit(visit, root, clip, tint);
    return fits;
}

// Calls fn for the live, active objects under the marks, going down into children for tree marks.
// An object covered by two marks is visited twice, so fn has to bear repeats.
template <class Fn>
void Ui::for_each_marked(Fn&& fn) {
    for (const Redraw::Mark& m : engine_.redraw().marks()) {
        Object* o = engine_.object_at(m.object);
        if (!o || o->destroying() || !o->active_in_hierarchy()) continue;
        if (!m.tree) {
            fn(*o);
            continue;
        }
        std::vector<Object*> stack{o};
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            if (!x->active_in_hierarchy() || x->destroying()) continue;
            fn(*x);
            for (Object* child : x->children()) stack.push_back(child);
        }
    }
}

// Gives null for an object not in the kept mesh or whose slot has changed hands. The pointer leads
// into parts_, so it must not be held across a full build.
const Ui::Part* Ui::part_of(const Object& o) const {
    const SlotId id = o.id();
    return id.index < parts_.size() && parts_[id.index].generation == id.generation ? &parts_[id.index] : nullptr;
}

// The order matters: the old boxes are collected first, as the full build replaces both mesh_ and
// parts_, and the marks are cleared only after they have been walked.
Ui::Update Ui::rebuild_for_marks() {
    // What each marked object showed before: its patched shapes' boxes as they were, the
    // others' as the kept mesh still holds them.
    std::unordered_map<uint32_t, ScreenBox> patched;
    // emplace keeps the first entry for a polygon, so one patched twice keeps the box from before
    // the first patch, which is what was on the screen.
    for (const ChangedShape& c : changed_) patched.emplace(c.polygon, c.before);
    struct Was {
        SlotId object;
        ScreenBox box;
    };
    std::vector<Was> was;
    bool whole_frame = false;
    for_each_marked([&](Object& o) {
        // Starts inside out, so the first shape's box replaces it through min and max. An object
        // that had no shapes keeps it and counts as empty later.
        ScreenBox box{1e30f, 1e30f, -1e30f, -1e30f};
        if (const Part* part = part_of(o)) {
            for (uint32_t k = part->first_polygon; k < part->first_polygon + part->polygon_count; ++k) {
                const auto it = patched.find(k);
                const UiPolygon& p = mesh_.polygons[k];
                const ScreenBox b = it != patched.end() ? it->second : seen_box(&mesh_.vertices[p.first_vertex], p.vertex_count);
                box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1), std::max(box.y1, b.y1)};
            }
        }
        was.push_back({o.id(), box});
    });
    write_whole(mesh_, true);
    engine_.redraw().clear_ui(engine_);
    // Each one's shapes now, with what it showed before, where it draws now.
    changed_.clear();
    for (const Was& w : was) {
        // Looked up again by id, and its part fetched anew, since the build has refilled the
        // table.
        Object* o = engine_.object_at(w.object);
        const Part* part = o ? part_of(*o) : nullptr;
        if (!part || part->polygon_count == 0) {
            // Gone from the picture (faded out): nothing to place what it showed at.
            if (!w.box.empty()) whole_frame = true;
            continue;
        }
        // Old and new polygons need not correspond one to one here, so each new one carries the
        // box of everything the object showed before.
        for (uint32_t k = part->first_polygon; k < part->first_polygon + part->polygon_count; ++k)
            changed_.push_back({k, w.box});
    }
    if (whole_frame) return {true, true, {}};
    GlyphAtlas& atlas = fonts_.atlas();
    const Vec4 uv = atlas.white_uv();
    return {true, false, visible_damage(mesh_, changed_, {atlas.texture().get(), {uv.x, uv.y}})};
}

// Tries the cheapest outcome that holds: no change, shapes patched in place, a full build with
// limited damage, or a full build with the whole frame redrawn.
Ui::Update Ui::update_mesh() {
    update_canvases();
    Redraw& redraw = engine_.redraw();
    const auto whole = [&] {
        write_whole(mesh_, true);
        redraw.clear_ui(engine_);
        return Update{true, true, {}};
    };
    if (!mesh_valid_ || redraw.structure_changed()) return whole();
    std::vector<Label> labels;
    collect_overlay(labels);
    // Overlay labels have no parts and cannot be patched, so any difference calls for a full
    // build.
    if (!(labels == shown_labels_)) return whole();
    if (redraw.marks().empty()) return {};
    changed_.clear();
    for (const Redraw::Mark& m : redraw.marks()) {
        Object* o = engine_.object_at(m.object);
        if (!o || o->destroying() || !o->active_in_hierarchy()) continue;
        const Part* part = part_of(*o);
        // Shapes that keep their number and kinds are written again in place; else the
        // mesh is built again, and only what the marked objects showed and show changed.
        const bool fits = m.tree || !part ? patch_tree(*o) : patch(*o, part->clip, part->tint);
        // Objects patched before this one have already overwritten their vertices; their earlier
        // boxes survive in changed_, which the rebuild reads before clearing it.
        if (!fits) return rebuild_for_marks();
    }
    redraw.clear_ui(engine_);
    // There were marks, but what they led to was identical to the kept mesh, so nothing needs
    // drawing.
    if (changed_.empty()) return {};
    GlyphAtlas& atlas = fonts_.atlas();
    const Vec4 uv = atlas.white_uv();
    return {true, false, visible_damage(mesh_, changed_, {atlas.texture().get(), {uv.x, uv.y}})};
}

}  // namespace tl
