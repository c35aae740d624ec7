/*
 * Sets the canvas scaler's reference resolution from the screen's height divided by its width,
 * then updates the canvases at once.
 */
#include "platform/core/service.h"
#include "settings/ui_scaler.h"

#include "platform/core/input.h"
#include "platform/ui/canvas.h"

thread_local tl::Ref<UIScaler> UIScaler::instance;

bool UIScaler::ReferenceFor(float width, float height, tl::Vec2& out) {
    // 1920 / 1080 is 1.78 and picks 1080 x 1920; 2400 / 1080 is 2.22 and picks none, so the scaler
    // keeps its own.
    const float r = height / width;
    if (r < 1.35f) out = {1536, 2048};
    else if (r < 1.62f) out = {1444, 2266};
    else if (r < 1.8f) out = {1080, 1920};
    else if (r < 2.2f) out = {1125, 2436};
    else return false;
    return true;
}

void UIScaler::on_create() {
    instance = this;
    auto* scaler = object().get_component<tl::CanvasScaler>();
    const tl::Vec2 screen = tl::service<tl::Input>().screen_size();
    tl::Vec2 reference;
    if (scaler && ReferenceFor(screen.x, screen.y, reference)) scaler->set_reference_resolution(reference);
    tl::Canvas::force_update_canvases(engine());
}
