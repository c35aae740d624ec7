#include "scenes/transition_clips.h"

#include <memory>

#include "core/transition_ui.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/core/engine.h"
#include "scenes/result_banner.h"
#include "scenes/ui_kit.h"

namespace {

constexpr float kCover = 8.5f;  // the ball's scale at which it covers the whole screen
constexpr float kGrow = 0.45f;  // seconds to cover

std::shared_ptr<tl::AnimatorController> make_controller() {
    using tl::ClipBuilder;
    const tl::Vec3 zero(0), full(kCover), one(1);
    auto idle = ClipBuilder("Idle")
                    .scale("Wipe", {{0, zero}})
                    .active("Wipe", {{0, false}})
                    .scale("Logo", {{0, zero}})
                    .active("Logo", {{0, false}})
                    .build();
    // Covers, calls the covered frame's operation, and uncovers.
    auto wipe = [&](const char* name, const char* event, float hold) {
        const float end = kGrow + hold + 0.45f;
        return ClipBuilder(name)
            .active("Wipe", {{0, true}})
            .active("Logo", {{0, true}})
            .scale("Wipe", {{0, zero}, {kGrow, full}, {kGrow + hold, full}, {end, zero}})
            .scale("Logo", {{0, zero}, {kGrow, one}, {kGrow + hold, one}, {end - 0.2f, zero}})
            .euler("Logo", {{0, {0, 0, -200}}, {kGrow, {0, 0, 0}}, {end, {0, 0, 200}}})
            .event(kGrow + 0.05f, event)
            .length(end)
            .build();
    };
    // Starts covered and uncovers; an opening may call its operation on the way.
    auto opening = [&](const char* name, const char* event) {
        ClipBuilder b(name);
        b.active("Wipe", {{0, true}})
            .active("Logo", {{0, true}})
            .scale("Wipe", {{0, full}, {0.25f, full}, {0.75f, zero}})
            .scale("Logo", {{0, one}, {0.25f, one}, {0.55f, zero}})
            .euler("Logo", {{0, {0, 0, 0}}, {0.55f, {0, 0, 200}}});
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
    // A disc of the club's green grows over the screen with the ball badge spinning in.
    tl::Object& disc = kit::place(t, "Wipe", {0.5f, 0.5f}, {0, 0}, {300, 300});
    disc.rect()->set_pivot({0.5f, 0.5f});
    kit::image(disc, "UI/Circle", kit::colors::night);
    // A scene is built covered, as the last one left the screen: its first drawn frame,
    // before any start-up has filled it, shows the cover and never the bare layout. The
    // opening uncovers it; a scene without one goes straight to the uncovered rest pose.
    disc.set_local_scale(tl::Vec3(kCover));
    tl::Object& logo = kit::place(t, "Logo", {0.5f, 0.5f}, {0, 0}, {420, 420});
    logo.rect()->set_pivot({0.5f, 0.5f});
    auto& ring = kit::panel(logo, kit::colors::grass, 210, true);
    ring.set_pointer_target(false);
    tl::Object& ball = kit::fill(logo, "Ball", 70, 70, 70, 70);
    kit::image(ball, "Icons/Match", kit::colors::paper).preserve_aspect = true;
    static const std::shared_ptr<tl::AnimatorController> controller = make_controller();
    t.add_component<tl::Animator>(controller);
    t.add_component<TransitionUI>().xdSceneEvent = match_scene;
    // The match's last cover tells how it ended, and carries that to the squad screen.
    if (match_scene) build_result_banner(root.engine());
    return t;
}
