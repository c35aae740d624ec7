#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/input.h"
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
}

void Ui::remove_layout(Component& layout) {
    layouts_.erase(std::remove(layouts_.begin(), layouts_.end(), layout.id()), layouts_.end());
}

void Ui::update_canvases() {
    const Vec2 screen = screen_size();
    for (Canvas* c : canvases()) c->fit_to_screen(screen);
    // Only the trees that hold a layout change: rebuild each from its topmost layout.
    std::vector<Object*> roots;
    skeleton_.clear();
    size_t kept = 0;
    for (SlotId id : layouts_) {
        Component* layout = engine_.component_at(id);
        if (!layout) continue;
        layouts_[kept++] = id;
        Object* root = &layout->object();
        add_to_skeleton(*root, skeleton_);
        for (Object* o = root->parent(); o; o = o->parent())
            if (has_layout(*o)) root = o;
        if (root->active_in_hierarchy() && root->rect() && std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    }
    layouts_.resize(kept);
    // A tree whose inputs are as they were after its last rebuild is left as it is.
    std::unordered_map<uint64_t, uint64_t> built;
    for (Object* root : roots) {
        const uint64_t key = static_cast<uint64_t>(root->id().index) << 32 | root->id().generation;
        const auto was = built_.find(key);
        if (was != built_.end() && was->second == layout_signature(*root->rect(), skeleton_)) {
            built.emplace(key, was->second);
            continue;
        }
        rebuild_layout(*root->rect(), skeleton_);
        built.emplace(key, layout_signature(*root->rect(), skeleton_));
    }
    built_.swap(built);
}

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

UiMesh& Ui::build_mesh() {
    update_canvases();
    mesh_.clear();
    UiMeshWriter writer(mesh_);
    writer.whole_rounded_shapes = whole_rounded_shapes;
    writer.set_white(fonts_.atlas().texture().get(), fonts_.atlas().white_uv());
    walk([&](Object& o, const Vec4& clip, const Color& tint) {
        const Outline* outline = o.get_component<Outline>();
        if (outline && !outline->enabled()) outline = nullptr;
        bool placed = false;
        for (const auto& c : o.components()) {
            auto* g = component_cast<Graphic>(c.get());
            if (!g || !g->active_and_enabled() || !o.rect()) continue;
            if (!placed) {
                writer.set_matrix(o.world_matrix());
                writer.set_clip(clip);
                writer.set_tint(tint);
                placed = true;
            }
            if (outline) g->populate_outline(writer, *outline);
            g->populate(writer);
        }
    });

    // Immediate-mode labels: those of this frame, then those the drawers ask for now.
    const size_t kept = labels_.size();
    std::vector<Object*> stack = engine_.live_roots();
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!o->active_in_hierarchy() || o->destroying()) continue;
        for (const auto& c : o->components())
            if (auto* d = dynamic_cast<OverlayDrawer*>(c.get()); d && c->active_and_enabled()) d->on_overlay(*this);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    writer.set_matrix(Mat4(1));
    writer.set_clip(kNoClip);
    writer.set_tint(Color{});
    const float screen_h = screen_size().y;
    for (const Label& l : labels_) {
        const TextLayout layout = layout_text(l.text, l.style, l.rect.size(), fonts_);
        emit_text(writer, layout, {l.rect.x, screen_h - l.rect.y - l.rect.h}, l.style.color);
    }
    labels_.resize(kept);
    return mesh_;
}

}  // namespace tl
