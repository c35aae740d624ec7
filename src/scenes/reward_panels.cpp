/*
 * Builds the squad screen's tap-to-play area, victory panel and loss panel on one canvas, and the
 * training input surface on another beneath it. Each builder lays out its objects first and adds
 * the controlling component at or near the end, with the pop-ups' contents switched off. Buttons
 * reach the panels through their static instance when pressed. The bonus meter is driven by an
 * animation clip whose marked frames report zone changes, so its picture and its timing both come
 * from the constants in the header.
 */
#include "scenes/reward_panels.h"

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/clip.h"
#include "platform/anim/controller.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "rewards/bonus.h"
#include "rewards/lose_panel.h"
#include "rewards/victory_panel.h"
#include "scenes/ui_kit.h"
#include "training/input_panel.h"
#include "training/play_area.h"

using namespace kit;
using kit::colors::ink;
using kit::colors::paper;

namespace {

// The trophy is built at a tenth of its size: the panel's opening scales it to 12 and
// settles it at 10.
constexpr float kTrophy = 34;

// Zones hold 2 to 5, so the default case is the x5 zone.
tl::Color zone_color(int multiplier) {
    switch (multiplier) {
        case 2: return colors::blue;
        case 3: return colors::green;
        case 4: return colors::orange;
        default: return colors::red;
    }
}

// The meter's only state: the pointer sweeps right and back for ever at an even speed,
// and each zone border it crosses is a marked frame that raises or lowers the multiplier.
std::shared_ptr<tl::AnimatorController> meter_controller() {
    // The pointer turns at 340 either side of the centre, so one sweep covers 680 units in 1.2
    // seconds and the loop lasts 2.4.
    const float span = 2 * kMeterSwing;
    tl::ClipBuilder clip("Swing");
    clip.loop().interpolation(tl::Interp::Linear);
    clip.anchored_position("Pointer", {{0, {-kMeterSwing, 0}}, {kMeterSweep, {kMeterSwing, 0}},
                                       {2 * kMeterSweep, {-kMeterSwing, 0}}});
    // Half of the zone widths' sum, 780. The pointer turns 50 units short of it, so it starts and
    // turns inside the outer x2 zones. Change a width and this number must follow.
    float border = -390;  // the left edge of the first zone
    // Seven zones have six inner borders; the outer edges get no event because the pointer never
    // reaches them.
    for (int i = 0; i + 1 < 7; ++i) {
        border += kMeterZoneWidths[i];
        // Neighbouring zones must differ by exactly one, since each event is a single step up or
        // down. A loop then has six ups and six downs, so the multiplier ends where it began.
        const bool rising = kMeterZones[i + 1] > kMeterZones[i];
        // Even speed turns distance straight into time. The first border, at -260, is 80 units
        // from the start: 80 / 680 * 1.2 gives about 0.14 s going right, and 2.4 - 0.14, about
        // 2.26 s, coming back.
        const float out = (border + kMeterSwing) / span * kMeterSweep;
        const float back = 2 * kMeterSweep - out;
        // Going back crosses the same border the other way, so the two events are opposites.
        clip.event(out, rising ? "IndexUp" : "IndexDown");
        clip.event(back, rising ? "IndexDown" : "IndexUp");
    }
    clip.length(2 * kMeterSweep);
    auto c = std::make_shared<tl::AnimatorController>();
    const int base = c->add_layer("Base");
    c->add_state(base, "Swing", clip.build());
    return c;
}

// The meter: seven zones marked x2 to x5 and the pointer over them.
void build_meter(tl::Object& parent) {
    tl::Object& meter = place(parent, "Meter", {0.5f, 1}, {0, 130}, {800, 124});
    meter.rect()->set_pivot({0.5f, 0.5f});
    panel(meter, colors::night, 30, true).set_pointer_target(false);
    // Insets of 10 leave 780 of the meter's 800 units, exactly the sum of the zone widths, so the
    // drawn zones line up with the clip's borders.
    tl::Object& zones = fill(meter, "Zones", 10, 12, 10, 12);
    float left = 0;
    for (int i = 0; i < 7; ++i) {
        const int m = kMeterZones[i];
        std::string times = "x";  // (appended: GCC 12 warns falsely about "x" + std::string)
        times += std::to_string(m);
        // Each zone is drawn 2 units in from both borders, leaving a gap of 4 between neighbours;
        // the events still fire at the true border.
        tl::Object& zone = place(zones, times, {0, 0.5f}, {left + 2, 0}, {kMeterZoneWidths[i] - 4, 100});
        zone.rect()->set_pivot({0, 0.5f});
        panel(zone, zone_color(m), 18, false).set_pointer_target(false);
        tl::Object& caption = fill(zone, "Label");
        label(caption, times, 44, paper, tl::TextAnchor::MiddleCenter, true).set_pointer_target(false);
        left += kMeterZoneWidths[i];
    }
    // The clip finds this object by the name "Pointer" directly under the animated meter, and it
    // starts where the clip does.
    tl::Object& pointer = place(meter, "Pointer", {0.5f, 0.5f}, {-kMeterSwing, 0}, {26, 170});
    pointer.rect()->set_pivot({0.5f, 0.5f});
    auto& needle = panel(pointer, paper, 13, true);
    needle.set_pointer_target(false);
    needle.shadow.offset = {0, -4};
    tl::Object& knob = place(pointer, "Knob", {0.5f, 1}, {0, 6}, {56, 56});
    knob.rect()->set_pivot({0.5f, 0.5f});
    image(knob, "UI/Circle", colors::gold);
    // Made on first use and shared by later meters, as the clip depends only on constants.
    static const std::shared_ptr<tl::AnimatorController> controller = meter_controller();
    meter.add_component<tl::Animator>(controller);
    meter.add_component<Bonus>();
}

// Children of the content: the backdrop with the card (0), the trophy (1), the bonus
// button (2) with the meter (2/0), its caption (2/1), the collect button (2/2) and the
// bonus amount (2/3), and the reward label (3).
void build_victory(tl::Object& canvas) {
    // The root stays active and carries the component; only the content under it is switched off.
    // The order of creation fixes the child indices listed above, so new parts belong after the
    // listed ones.
    tl::Object& root = fill(canvas, "VictoryPanel");
    tl::Object& content = fill(root, "Content");

    tl::Object& back = fill(content, "Backdrop");
    backdrop(back);
    tl::Object& body = place(back, "Body", {0.5f, 0.5f}, {0, -50}, {920, 1240});
    panel(body, colors::cream, 56, true);
    tl::Object& title = place(body, "Title", {0.5f, 1}, {0, -140}, {860, 120});
    label(title, "VICTORY!", 104, ink, tl::TextAnchor::MiddleCenter, true);
    tl::Object& caption = place(body, "Caption", {0.5f, 1}, {0, -255}, {860, 60});
    label(caption, "LEVEL REWARD", 42, colors::muted, tl::TextAnchor::MiddleCenter, true);
    tl::Object& plate = place(body, "RewardPlate", {0.5f, 1}, {0, -325}, {480, 150});
    panel(plate, colors::night, 75, false).set_pointer_target(false);
    tl::Object& coin = place(plate, "Coin", {0, 0.5f}, {80, 0}, {116, 116});
    coin.rect()->set_pivot({0.5f, 0.5f});
    image(coin, "UI/Coin");
    tl::Object& hint = place(body, "BonusHint", {0.5f, 1}, {0, -492}, {860, 56});
    label(hint, "CLAIM ON x5 FOR FIVE TIMES THE COINS", 36, colors::muted, tl::TextAnchor::MiddleCenter, true);

    // At the final scale of 10 the 34-unit trophy is 340 wide, and its glow 680.
    tl::Object& trophy = place(content, "Trophy", {0.5f, 0.5f}, {0, 610}, {kTrophy, kTrophy});
    trophy.rect()->set_pivot({0.5f, 0.5f});
    tl::Object& glow = place(trophy, "Glow", {0.5f, 0.5f}, {0, 0}, {kTrophy * 2, kTrophy * 2});
    glow.rect()->set_pivot({0.5f, 0.5f});
    image(glow, "UI/Glow", colors::gold.with_alpha(0.85f));
    tl::Object& cup = place(trophy, "Cup", {0.5f, 0.5f}, {0, 0}, {kTrophy, kTrophy * 144 / 128});
    cup.rect()->set_pivot({0.5f, 0.5f});
    image(cup, "UI/Trophy");
    // Starts at nothing, so it stays unseen until the opening scales it up.
    trophy.set_local_scale(tl::Vec3(0));

    tl::Object& bonus = place(content, "BonusButton", {0.5f, 0.5f}, {0, -320}, {640, 170});
    bonus.rect()->set_pivot({0.5f, 0.5f});
    // The instance is looked up at the press, not here: VictoryPanel is only added at the end of
    // this function.
    button(bonus, "", colors::green, [] { VictoryPanel::instance->CompleteButtonsHandleWithAdd(); }, 0, 44);
    // Called before the other parts of the button are placed, to make the meter its child 0.
    build_meter(bonus);
    tl::Object& claim = place(bonus, "Caption", {0, 0.5f}, {40, 0}, {270, 110});
    claim.rect()->set_pivot({0, 0.5f});
    label(claim, "CLAIM", 68, paper, tl::TextAnchor::MiddleCenter, true);
    // A button inside the bonus button's tree, but clear of its area: centred 150 below the lower
    // edge and 96 tall, its top lies 102 below it.
    tl::Object& collect = place(bonus, "Collect", {0.5f, 0}, {0, -150}, {520, 96});
    collect.rect()->set_pivot({0.5f, 0.5f});
    panel(collect, ink.with_alpha(0.08f), 48, false);
    label(collect, "COLLECT", 46, ink.with_alpha(0.75f), tl::TextAnchor::MiddleCenter, true);
    collect.add_component<tl::Button>().add_on_click([] { VictoryPanel::instance->CompleteButtonsHandleWithoutAdd(); });
    tl::Object& amount = place(bonus, "Amount", {0, 0.5f}, {400, 0}, {220, 110});
    amount.rect()->set_pivot({0, 0.5f});
    label(amount, "", 68, paper, tl::TextAnchor::MiddleLeft, true);
    // Placed after the amount, so it does not shift the indices 2/0 to 2/3.
    tl::Object& bonus_coin = place(bonus, "Coin", {0, 0.5f}, {350, 0}, {84, 84});
    bonus_coin.rect()->set_pivot({0.5f, 0.5f});
    image(bonus_coin, "UI/Coin");

    // Over the plate's number half, so that the coins burst from the number.
    tl::Object& score = place(content, "Score", {0.5f, 0.5f}, {60, 170}, {300, 140});
    score.rect()->set_pivot({0.5f, 0.5f});
    label(score, "", 112, colors::gold, tl::TextAnchor::MiddleCenter, true);

    content.set_active(false);
    root.add_component<VictoryPanel>();
}

// Children: the backdrop (0), the card (1), the retry button (2).
void build_lose(tl::Object& canvas) {
    // The retry button lies over the card's lower part but is a child of the root, which keeps it
    // at index 2.
    tl::Object& root = fill(canvas, "LosePanel");
    tl::Object& back = fill(root, "Backdrop");
    backdrop(back);

    tl::Object& body = place(root, "Body", {0.5f, 0.5f}, {0, 70}, {880, 800});
    panel(body, colors::cream, 56, true);
    tl::Object& badge = place(body, "Badge", {0.5f, 1}, {0, 0}, {230, 230});
    badge.rect()->set_pivot({0.5f, 0.5f});
    // A corner radius of half the 230 side makes the badge a circle; its centred pivot sets it
    // astride the card's top edge.
    panel(badge, colors::red, 115, true).set_pointer_target(false);
    image(fill(badge, "Icon", 50, 50, 50, 50), "Icons/Close", paper).preserve_aspect = true;
    tl::Object& title = place(body, "Title", {0.5f, 1}, {0, -130}, {820, 120});
    label(title, "LEVEL FAILED", 92, ink, tl::TextAnchor::MiddleCenter, true);
    tl::Object& words = place(body, "Message", {0.5f, 1}, {0, -270}, {760, 160});
    label(words, "So close! The lads want another go.", 48, colors::muted, tl::TextAnchor::MiddleCenter).set_wrap(true);

    tl::Object& retry = place(root, "Retry", {0.5f, 0.5f}, {0, -190}, {600, 170});
    retry.rect()->set_pivot({0.5f, 0.5f});
    button(retry, "TRY AGAIN", colors::orange, [] { LosePanel::instance->CompleteButtonsHandle(); }, 68, 44);

    // Switches off the three parts but leaves the root active for its component. A fourth child
    // would need this count raised.
    for (int i = 0; i < 3; ++i) root.child(i)->set_active(false);
    root.add_component<LosePanel>();
}

// The start area: a full-screen tap target. The squad screen starts running on its own,
// so the area waits switched off for whoever shows it.
void build_play_area(tl::Object& canvas) {
    tl::Object& area = fill(canvas, "PlayArea");
    // Fully transparent, it only gives the button a full-screen surface to be tapped.
    auto& catcher = area.add_component<tl::Image>();
    catcher.set_color(tl::Color::clear());
    tl::Ref<PlayArea> play = area.add_component<PlayArea>();
    auto& start = area.add_component<tl::Button>();
    start.normal_tint = start.pressed_tint = start.disabled_tint = tl::Color::white();
    // Holds a reference to the component and checks it, so a tap after the component is gone does
    // nothing.
    start.add_on_click([play] {
        if (play) play->GameStart();
    });
    tl::Object& pill = place(area, "Hint", {0.5f, 0}, {0, 420}, {700, 140});
    pill.rect()->set_pivot({0.5f, 0.5f});
    panel(pill, tl::Color(0, 0, 0, 0.45f), 70, false).set_pointer_target(false);
    label(fill(pill, "Text"), "TAP TO PLAY", 60, paper, tl::TextAnchor::MiddleCenter, true);
    area.set_active(false);
}

}  // namespace

// Needs the squad screen's "Canvas", with its scaler, to exist already, because both canvases copy
// their resolution and match from it.
void build_reward_panels(tl::Engine& engine) {
    // Over everything the squad screen shows, the first-run guide included, at the
    // screen canvas's scale.
    const auto* screen = engine.find_path("Canvas")->get_component<tl::CanvasScaler>();
    tl::Object& canvas = tl::create_canvas(engine, "RewardCanvas", screen->reference_resolution(), screen->match);
    canvas.get_component<tl::Canvas>()->set_sort_order(1);
    build_play_area(canvas);
    build_victory(canvas);
    build_lose(canvas);

    tl::Object& under = tl::create_canvas(engine, "TrainingInput", screen->reference_resolution(), screen->match);
    // Below the reward canvas at 1, so the panels and the start area come before the input
    // surface.
    under.get_component<tl::Canvas>()->set_sort_order(-1);
    tl::Object& surface = fill(under, "InputPanel");
    auto& img = surface.add_component<tl::Image>();
    img.set_color(tl::Color::clear());
    surface.add_component<InputPanel>();
}
