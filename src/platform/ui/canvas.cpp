/*
 * Keeps a root canvas's rectangle matched to the screen by giving it a size in canvas units and a
 * scale that brings it back to screen pixels. The screen size comes from the Ui system, or is 1080
 * by 1920 when the engine has none. fit_to_screen takes its factor from a CanvasScaler on the same
 * object, and the scaler calls back into it when the reference resolution changes.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace tl {

namespace {
Vec2 screen_or_default(Engine& engine) {
    if (Ui* ui = engine.find_system<Ui>()) return ui->screen_size();
    return {1080, 1920};
}
}  // namespace

void Canvas::fit_to_screen(Vec2 screen) {
    Object& o = object();
    if (o.parent()) return;  // a nested canvas is part of its parent's tree
    RectTransform* rect = o.rect();
    assert(rect && "a canvas needs a RectTransform");
    if (!rect) return;
    const CanvasScaler* scaler = o.get_component<CanvasScaler>();
    scale_factor_ = scaler ? scaler->scale_for(screen) : 1.0f;
    // Written as a negation so that a NaN factor falls back to 1 as well as zero or a negative
    // one; the division below needs a positive number.
    if (!(scale_factor_ > 0)) scale_factor_ = 1;
    rect->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->set_pivot({0.5f, 0.5f});
    // A 2160 by 3840 screen at factor 2 gives a size of 1080 by 1920, centred at (1080, 1920).
    rect->set_size_delta(screen / scale_factor_);
    rect->set_anchored_position(screen * 0.5f);
    o.set_local_rotation(Quat(1, 0, 0, 0));
    o.set_local_scale({scale_factor_, scale_factor_, 1});
}

void Canvas::set_sort_order(int order) {
    if (order == sort_order_) return;
    sort_order_ = order;
    if (id()) engine().redraw().structure();
}

void Canvas::force_update_canvases(Engine& engine) {
    if (Ui* ui = engine.find_system<Ui>()) ui->update_canvases();
}

void Canvas::on_create() { fit_to_screen(screen_or_default(engine())); }

void Canvas::on_enable() {
    if (Ui* ui = engine().find_system<Ui>()) ui->add_canvas(*this);
}

void Canvas::on_disable() {
    if (Ui* ui = engine().find_system<Ui>()) ui->remove_canvas(*this);
}

void CanvasScaler::set_reference_resolution(Vec2 r) {
    reference_ = r;
    if (Canvas* c = object().get_component<Canvas>()) c->fit_to_screen(screen_or_default(engine()));
}

float CanvasScaler::scale_for(Vec2 screen) const {
    if (mode == Mode::ConstantPixelSize) return constant_scale;
    // The ratios below need positive sizes: log2 of zero or less has no finite result.
    if (reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // A 2160 by 1920 screen against 1080 by 1920 gives w = 1 and h = 0, so match 0.5 yields 2^0.5,
    // about 1.41.
    const float w = std::log2(screen.x / reference_.x);
    const float h = std::log2(screen.y / reference_.y);
    return std::exp2(w + (h - w) * match);
}

Object& create_canvas(Engine& engine, std::string name, Vec2 reference_resolution, float match) {
    Object& o = engine.create_object(std::move(name));
    o.add_component<RectTransform>();
    auto& scaler = o.add_component<CanvasScaler>();
    scaler.match = match;
    auto& canvas = o.add_component<Canvas>();
    // Comes after the canvas is added, because the setter looks for a Canvas on this object to
    // refit.
    scaler.set_reference_resolution(reference_resolution);
    canvas.fit_to_screen(screen_or_default(engine));
    return o;
}

Object& create_ui_object(Object& parent, std::string name) {
    Object& o = parent.engine().create_object(std::move(name), &parent);
    o.add_component<RectTransform>();
    return o;
}

}  // namespace tl
