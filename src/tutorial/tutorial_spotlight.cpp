#include "tutorial/tutorial_spotlight.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "tutorial/tutorial_panel.h"
#include "tutorial/tutorial_target.h"

void TutorialSpotlight::on_enable() {
    if (!TutorialPanel::instance) return;
    backdrop = TutorialPanel::instance->object().get_component<tl::Image>();
    // The whole backdrop stands down while its pieces shade the screen. It catches no
    // press meanwhile, which changes nothing: the shown step lies over it, screen-wide,
    // and takes every press itself.
    if (backdrop) backdrop->set_enabled(false);
    Follow();
}

void TutorialSpotlight::on_disable() {
    // The step is hidden: the backdrop is whole again, and blocks the game until the next
    // step shows.
    if (backdrop) backdrop->set_enabled(true);
    backdrop = nullptr;
}

void TutorialSpotlight::Follow() {
    if (!backdrop) return;
    for (int i = 0; i < object().child_count(); ++i)
        if (auto* piece = object().child(i)->get_component<tl::Image>()) piece->set_color(backdrop->color());
    OpenOverTarget();
}

void TutorialSpotlight::OpenOverTarget() {
    // The hole takes in the whole button the ring is about, not only the ring's square, so
    // the button reads as one bright thing; a ring without a target keeps its own square.
    const tl::RectTransform* ringRect = object().rect();
    const TutorialTarget* aim = object().get_component<TutorialTarget>();
    if (!ringRect) return;
    const tl::Rect ring = ringRect->world_rect();
    tl::Rect hole = ring;
    if (aim) {
        const tl::Object* target = tl::engine().find_path(aim->path);
        const tl::RectTransform* targetRect = target && target->active_in_hierarchy() ? target->rect() : nullptr;
        if (targetRect) {
            const tl::Rect t = targetRect->world_rect();
            const float x0 = std::min(ring.x, t.x), y0 = std::min(ring.y, t.y);
            const float x1 = std::max(ring.x + ring.w, t.x + t.w), y1 = std::max(ring.y + ring.h, t.y + t.h);
            hole = {x0, y0, x1 - x0, y1 - y0};
        }
    }
    // Offsets are in the ring's own units; the canvas may scale them.
    const tl::Vec3 scale = object().lossy_scale();
    if (scale.x <= 0 || scale.y <= 0) return;
    const float left = (hole.x - ring.x) / scale.x, right = (hole.x + hole.w - ring.x - ring.w) / scale.x;
    const float bottom = (hole.y - ring.y) / scale.y, top = (hole.y + hole.h - ring.y - ring.h) / scale.y;
    constexpr float kFar = 8000;
    auto place = [&](const char* name, tl::Vec2 min, tl::Vec2 max) {
        for (int i = 0; i < object().child_count(); ++i) {
            tl::Object* piece = object().child(i);
            if (piece->name() != name || !piece->rect()) continue;
            piece->rect()->set_offset_min(min);
            piece->rect()->set_offset_max(max);
        }
    };
    place("ShadeAbove", {-kFar, top}, {kFar, kFar});
    place("ShadeBelow", {-kFar, -kFar}, {kFar, bottom});
    place("ShadeLeft", {-kFar, bottom}, {left, top});
    place("ShadeRight", {right, bottom}, {kFar, top});
}
