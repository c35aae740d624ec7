#include "scenes/transition_clips.h"

#include <memory>

#include "core/transition_ui.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/core/engine.h"
#include "scenes/ui_kit.h"

namespace {

constexpr float kCover = 8.5f;  // the ball's scale at which it covers the whole screen
constexpr float kGrow = 0.45f;  // seconds to cover

std::shared_ptr<tl::AnimatorController> make_controller() {
    using tl::ClipBuilder;
    const tl::Vec3 zero(0), full(kCover);
    auto idle = ClipBuilder("Idle").scale("Ball", {{0, zero}}).active("Ball", {{0, false}}).build();
    // Covers, calls the covered frame's operation, and uncovers.
    auto wipe = [&](const char* name, const char* event, float hold) {
        return ClipBuilder(name)
            .active("Ball", {{0, true}})
            .scale("Ball", {{0, zero}, {kGrow, full}, {kGrow + hold, full}, {kGrow + hold + 0.45f, zero}})
            .euler("Ball", {{0, {0, 0, -180}}, {kGrow, {0, 0, 0}}, {kGrow + hold + 0.45f, {0, 0, 180}}})
            .event(kGrow + 0.05f, event)
            .length(kGrow + hold + 0.45f)
            .build();
    };
    // Starts covered and uncovers; an opening may call its operation on the way.
    auto opening = [&](const char* name, const char* event) {
        ClipBuilder b(name);
        b.active("Ball", {{0, true}})
            .scale("Ball", {{0, full}, {0.25f, full}, {0.75f, zero}})
            .euler("Ball", {{0, {0, 0, 0}}, {0.75f, {0, 0, 180}}});
        if (event) b.event(0.3f, event);
        return b.length(0.75f).build();
    };

    auto c = std::make_shared<tl::AnimatorController>();
    for (const char* trigger : {"DoTransition", "DoTransition2", "InstantBall", "InstantBall2"})
        c->add_parameter(trigger, tl::ParamType::Trigger);
    const int base = c->add_layer("Base");
    c->add_state(base, "Idle", idle);
    c->add_state(base, "Transition", wipe("Transition", "TransitionAnimEvent", 0.15f));
    // Leaving a scene holds the cover until the next scene has loaded under it.
    c->add_state(base, "Transition2", wipe("Transition2", "TransitionAnimEvent2", 0.5f));
    c->add_state(base, "OpenMatch", opening("OpenMatch", nullptr));
    c->add_state(base, "OpenManagement", opening("OpenManagement", "MoneySendEvent"));
    c->add_any_state_transition(base, "Transition").when_trigger("DoTransition");
    c->add_any_state_transition(base, "Transition2").when_trigger("DoTransition2");
    c->add_any_state_transition(base, "OpenMatch").when_trigger("InstantBall");
    c->add_any_state_transition(base, "OpenManagement").when_trigger("InstantBall2");
    for (const char* s : {"Transition", "Transition2", "OpenMatch", "OpenManagement"})
        c->add_transition(base, s, "Idle").exit_at(1.0f);
    return c;
}

}  // namespace

tl::Object& build_transition(tl::Object& root, bool match_scene) {
    tl::Object& t = kit::fill(root, "Transition");
    tl::Object& ball = kit::place(t, "Ball", {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto& img = kit::image(ball, "UI/Ball", kit::colors::paper);
    img.preserve_aspect = true;
    img.shadow.enabled = true;
    ball.set_local_scale(tl::Vec3(0));
    ball.set_active(false);
    static const std::shared_ptr<tl::AnimatorController> controller = make_controller();
    t.add_component<tl::Animator>(controller);
    t.add_component<TransitionUI>().xdSceneEvent = match_scene;
    return t;
}
