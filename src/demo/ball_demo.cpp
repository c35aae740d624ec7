/*
 * Builds a small scene of two objects whose motion and timing come from endless tweens started in
 * on_start. The ball checks for taps each frame and keeps their count in the preferences, while
 * the clock counts finished tween loops.
 */
#include "demo/ball_demo.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "platform/core/service.h"
#include "platform/io/prefs.h"
#include "platform/tween/tween.h"

namespace {

constexpr float kCentreX = 540, kCentreY = 960, kSwing = 300, kSize = 200;
constexpr const char* kTapsKey = "demoTaps";

}  // namespace

void DemoBall::on_start() {
    auto& rect = *object().rect();
    // Starts at the left end, x = 240, and the tween runs to x = 840. Yoyo plays each second loop
    // backwards, so a full swing takes two seconds.
    rect.set_anchored_position({kCentreX - kSwing, kCentreY});
    tl::anchor_to(rect, {kCentreX + kSwing, kCentreY}, 1.0f).ease(tl::Ease::InOutSine).loops(-1, tl::Loop::Yoyo);
}

void DemoBall::update() {
    const tl::Input& input = tl::service<tl::Input>();
    if (input.pointer_down() && object().rect()->world_rect().contains(input.pointer_position())) {
        auto& prefs = tl::service<tl::Prefs>();
        prefs.set(kTapsKey, prefs.get(kTapsKey) + 1);
        tl::log("ball tapped");
    }
}

void DemoClock::on_start() {
    // The tween changes nothing; it serves as a one-second timer through its step callback. That
    // callback holds `this`, which is why the tween is bound to the object.
    tl::animate(0.0f, 1.0f, 1.0f, [](float) {})
        .ease(tl::Ease::Linear)
        .loops(-1)
        .on_step_complete([this] { tl::log("tick " + std::to_string(++ticks_)); })
        .bind(object());
}

void DemoClock::dump_fields(nlohmann::json& out) const { out["ticks"] = ticks_; }

void build_ball_demo(tl::Engine& engine, tl::Scene&) {
    tl::Object& ball = engine.create_object("Ball");
    ball.add_component<tl::RectTransform>().set_size_delta({kSize, kSize});  // centred on its position
    ball.add_component<DemoBall>();
    engine.create_object("Clock").add_component<DemoClock>();
}
