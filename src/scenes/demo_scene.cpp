/*
 * Builds a small scene of two objects: a square that swings from side to side and counts the taps
 * it takes in the prefs, and a clock that logs each second of game time.
 */
#include "scenes/demo_scene.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/app/input.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "platform/io/prefs.h"

namespace {

constexpr float kCentreX = 540, kCentreY = 960, kSwing = 300, kSize = 200;
constexpr const char* kTapsKey = "demoTaps";

}  // namespace

void DemoBall::update() {
    auto& rect = *object().rect();
    const double t = object().engine().time().time;
    rect.set_anchored_position({kCentreX + kSwing * static_cast<float>(std::sin(t * 2.0)), kCentreY});

    const tl::Input& input = tl::service<tl::Input>();
    // Tested against the position just set, so a tap counts where the ball is in this frame.
    if (input.pointer_down() && rect.world_rect().contains(input.pointer_position())) {
        auto& prefs = tl::service<tl::Prefs>();
        prefs.set(kTapsKey, prefs.get(kTapsKey) + 1);
        tl::log("ball tapped");
    }
}

void DemoClock::update() {
    // Whole seconds of game time, with a little slack for the float steps that make them.
    const int due = static_cast<int>(object().engine().time().time + 1e-4);
    while (ticks_ < due) tl::log("tick " + std::to_string(++ticks_));
}

void DemoClock::dump_fields(nlohmann::json& out) const { out["ticks"] = ticks_; }

void build_demo_scene(tl::Engine& engine, tl::Scene&) {
    tl::Object& ball = engine.create_object("Ball");
    ball.add_component<tl::RectTransform>().set_size_delta({kSize, kSize});  // centred on its position
    ball.add_component<DemoBall>();
    engine.create_object("Clock").add_component<DemoClock>();
}
