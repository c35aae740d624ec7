/*
 * Slides a side panel in or out over one second, starting from wherever it stands, and keeps the
 * backdrop enabled until closing has finished.
 */
#include "team/shop_panel.h"

#include "platform/tween/tween.h"

thread_local tl::Ref<ShopPanel> ShopPanel::instance;

void ShopPanel::on_create() {
    instance = this;
    rectTransform = object().rect();
}

void ShopPanel::OpenCloseUI() {
    isOpen = !isOpen;
    openTween.kill();
    tl::Ref<tl::RectTransform> panel = rectTransform;
    // v is the distance off to the left: with left = 500, closing from fully open runs it from 0
    // to 500 and the offset to -500.
    openTween = tl::animate(-rectTransform->offset_min().x, isOpen ? 0.0f : left, 1.0f, [panel](float v) {
                    if (!panel) return;
                    panel->set_offset_min({-v, 0});
                    panel->set_offset_max({-v, 0});
                })
                    .ease(tl::Ease::InOutSine)
                    .bind(object());
    if (!backdrop) return;
    if (isOpen) {
        backdrop->set_enabled(true);
    } else {
        tl::Ref<tl::Image> shade = backdrop;
        openTween.on_complete([shade] {
            if (shade) shade->set_enabled(false);
        });
    }
}
