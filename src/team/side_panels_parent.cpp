#include "team/side_panels_parent.h"

#include "platform/core/rect_transform.h"
#include "settings/ui_scaler.h"
#include "team/bench_panel.h"
#include "team/card_panel.h"
#include "team/shop_panel.h"
#include "team/tactics_panel.h"
#include "team/training_panel.h"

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

    // The panels that slide in from the left wait with their right edge off the left one,
    // the one from below with its top edge under the bottom one, the one from above with
    // its bottom edge over the top one; a panel the player has opened stays where it is.
    const auto park = [](tl::RectTransform& rect, bool open, tl::Vec2 offset) {
        if (open) return;
        rect.set_offset_min(offset);
        rect.set_offset_max(offset);
    };
    if (ShopPanel* club = ShopPanel::instance.get()) {
        club->left = club->rectTransform->anchor_max().x * canvasWidth + kParkMargin;
        park(*club->rectTransform, club->isOpen, {-club->left, 0});
    }
    if (BenchPanel* bench = BenchPanel::instance.get()) {
        bench->top = -(bench->rectTransform->anchor_max().x * canvasWidth + kParkMargin);
        park(*bench->rectTransform, bench->isOpen, {bench->top, 0});
    }
    if (TacticsPanel* tactics = TacticsPanel::instance.get()) {
        tactics->top = tactics->rectTransform->anchor_max().y * canvasHeight + kParkMargin;
        park(*tactics->rectTransform, tactics->isOpen, {0, -tactics->top});
    }
    if (TrainingPanel* notes = TrainingPanel::instance.get()) {
        notes->top = (1 - notes->rectTransform->anchor_min().y) * canvasHeight + kParkMargin;
        park(*notes->rectTransform, notes->isOpen, {0, notes->top});
    }
}
