#pragma once
// Small helpers of the authored layout that keep one object in step with another.
#include <algorithm>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/image.h"

// Keeps this object's rectangle on a sibling's (same parent, same anchors): the pitch
// picture stays under the squad's field as the bench raises the field's bottom edge.
class RectFollower : public tl::ComponentT<RectFollower> {
public:
    tl::Ref<tl::RectTransform> leader;

    void late_update() override {
        tl::RectTransform* own = object().rect();
        if (!leader || !own) return;
        if (own->offset_min() != leader->offset_min()) own->set_offset_min(leader->offset_min());
        if (own->offset_max() != leader->offset_max()) own->set_offset_max(leader->offset_max());
    }
};

// Dims the screen behind a pop-up that grows out of a card, as far as it has grown: the
// image on this object takes `alpha` times the pop-up's growth from `from` to `to` times
// its size, and stands down while the pop-up is shut.
class PopupDim : public tl::ComponentT<PopupDim> {
public:
    tl::Ref<tl::Object> popup;
    float from = 1, to = 5, alpha = 0.6f;

    void late_update() override {
        auto* image = object().get_component<tl::Image>();
        if (!image || !popup) return;
        const float grown = std::clamp((popup->local_scale().x - from) / (to - from), 0.0f, 1.0f);
        const bool on = grown > 0 && popup->active_in_hierarchy();
        if (image->enabled() != on) image->set_enabled(on);
        if (on && image->color().a != alpha * grown) image->set_alpha(alpha * grown);
    }
};

// Hides this object while a tray slid up from the bottom edge would cut it: a button that
// stands above the others shows whole or not at all.
class HiddenUnderTrays : public tl::ComponentT<HiddenUnderTrays> {
public:
    std::vector<tl::Ref<tl::RectTransform>> trays;

    void late_update() override {
        const tl::RectTransform* own = object().rect();
        if (!own) return;
        const tl::Rect me = own->world_rect();
        bool covered = false;
        for (const auto& tray : trays)
            if (tray && tray->object().active_in_hierarchy()) covered |= tray->world_rect().y + tray->world_rect().h > me.y;
        std::vector<tl::Graphic*> graphics;
        object().get_components_in_children(graphics);
        for (auto* graphic : graphics)
            if (graphic->enabled() == covered) graphic->set_enabled(!covered);
    }
};
