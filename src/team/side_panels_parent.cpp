#include "team/side_panels_parent.h"

#include "platform/core/rect_transform.h"
#include "settings/ui_scaler.h"
#include "team/card_panel.h"

thread_local tl::Ref<SidePanelsParent> SidePanelsParent::instance;

void SidePanelsParent::RepositionUIs() {
    const tl::Vec2 size = UIScaler::instance->object().rect()->size();
    canvasWidth = size.x;
    canvasHeight = size.y;
    CardPanel& hand = *CardPanel::instance;
    const float h = canvasHeight * hand.panelHeight;
    hand.rectTransform->set_offset_min({0, -h});
    hand.rectTransform->set_offset_max({0, -h});
    hand.top = h;
}
