/*
 * Slides the panel between its closed height, top, and 0, toggled by the A key through update or
 * by a direct OpenCloseUI call.
 */
#include "platform/core/service.h"
#include "team/training_panel.h"

#include "platform/core/input.h"
#include "platform/tween/tween.h"

thread_local tl::Ref<TrainingPanel> TrainingPanel::instance;

void TrainingPanel::on_create() {
    instance = this;
    rectTransform = object().rect();
}

void TrainingPanel::update() {
    if (tl::service<tl::Input>().key_down(tl::Key::A)) OpenCloseUI();
}

void TrainingPanel::OpenCloseUI() {
    isOpen = !isOpen;
    openTween.kill();
    tl::Ref<tl::RectTransform> panel = rectTransform;
    // The offset is used with its own sign, so a closed panel rests at y = +top. Starting from the
    // current offset lets a toggle in mid-slide reverse smoothly.
    openTween = tl::animate(rectTransform->offset_min().y, isOpen ? 0.0f : top, 1.0f, [panel](float v) {
                    if (!panel) return;
                    panel->set_offset_min({0, v});
                    panel->set_offset_max({0, v});
                })
                    .ease(tl::Ease::InOutSine)
                    .bind(object());
}
