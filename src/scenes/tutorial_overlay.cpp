#include "scenes/tutorial_overlay.h"

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "scenes/ui_kit.h"
#include "tutorial/tutorial_input_handler.h"
#include "tutorial/tutorial_panel.h"
#include "tutorial/tutorial_spotlight.h"
#include "tutorial/tutorial_target.h"

namespace {

using kit::colors::ink;
using kit::colors::paper;

// The finger picture points up; its fingertip is at (58, 10) of its 160 x 192 pixels. The
// pivot sits on the fingertip, so that placing the finger puts the tip on the spot.
constexpr tl::Vec2 kFingerSize{160, 192};
constexpr tl::Vec2 kFingertip{58.0f / 160.0f, 1.0f - 10.0f / 192.0f};
// Where the fingertip rests on a target: a little below and right of its centre, so the
// hand does not hide the button's caption.
constexpr tl::Vec2 kTouch{12, -40};

const std::string kTapOn = "\n<color=#0097DE>Tap to continue</color>";

// What a step shows and where.
struct StepLook {
    const char* name;
    std::string text;
    const char* target = nullptr;  // path of the object the ring sits on; none: no ring
    float ring = 0;                // ring diameter where no object is ringed; 0: no ring
    // What the ring goes round where the step places it itself; what stays bright besides
    // the ringed object (the pop-up it lies on, where the finger takes it).
    const char* ringed = nullptr;
    std::vector<const char*> lit = {};
    float textY = 0.5f;            // its place upwards: 0 on the bottom edge, 1 on the top, 0.5 centred
    float textHeight = 300;
    float textX = 0.5f;            // the box's place across: 0 at the left edge, 1 at the right
    float textWidth = 900;
    // The finger's turn (degrees, counter-clockwise from pointing up) and where its tip
    // rests from the target's centre: targets at the screen's edge are pointed at from
    // inside the screen.
    float fingerAngle = 0;
    tl::Vec2 touch = kTouch;
};

// The shade around a ring: one screen-wide picture under the ring object, drawn by the
// spotlight with its hole and the ring. It catches no press: the step beneath takes it.
void spotlight(tl::Object& ring, const StepLook& look) {
    tl::Object& shade = kit::fill(ring, "Shade");
    auto& picture = shade.add_component<tl::RawImage>();
    picture.set_color(tl::Color::white());
    picture.set_pointer_target(false);
    auto& light = ring.add_component<TutorialSpotlight>();
    light.ringed = look.ringed ? look.ringed : look.target ? look.target : "";
    light.diameter = look.ring;
    for (const char* path : look.lit) light.lit.push_back(path);
}

constexpr float kFromUpperRight = 135;
constexpr float kFromUpperLeft = -135;
constexpr float kFromAbove = 180;
constexpr float kFromRight = 90;

// A step: the ring (child 0), the finger (child 1) and the text box (child 2), over a
// clear full-screen catcher that takes the press.
tl::Object& step(tl::Object& overlay, const StepLook& look) {
    tl::Object& s = kit::fill(overlay, look.name);
    s.set_active(false);
    tl::Object& ring = kit::place(s, "Area", {0.5f, 0.5f}, {0, 0}, {look.ring, look.ring});
    // Presses are measured from the ring object; the spotlight draws the ring itself.
    kit::image(ring, "", tl::Color::clear()).set_enabled(false);
    spotlight(ring, look);
    tl::Object& finger = kit::place(s, "Finger", {0.5f, 0.5f}, {0, 0}, kFingerSize);
    finger.rect()->set_pivot(kFingertip);
    kit::image(finger, "UI/Finger");
    if (look.target) {
        ring.add_component<TutorialTarget>().path = look.target;
        auto& tip = finger.add_component<TutorialTarget>();
        tip.path = look.target;
        tip.offset = look.touch;
    }
    finger.set_local_euler({0, 0, look.fingerAngle});
    // A step that takes a press anywhere shows no ring and no finger; the shop and list
    // steps have theirs placed by the step itself.
    ring.set_active(look.ring > 0);
    finger.set_active(look.ring > 0);

    tl::Object& box = kit::place(s, "Text", {look.textX, look.textY}, {0, 0}, {look.textWidth, look.textHeight});
    kit::panel(box, paper, 40, true).set_pointer_target(false);
    tl::Object& words = kit::fill(box, "Words", 40, 24, 40, 24);
    kit::label(words, look.text, 46, ink, tl::TextAnchor::MiddleCenter, false).set_wrap(true);

    auto& catcher = s.add_component<tl::Image>();
    catcher.set_color(tl::Color::clear());
    catcher.set_pointer_target(true);
    return s;
}

constexpr const char* kMatchButton = "Canvas/UIMain/SidePanelsParent/MatchButton";
constexpr const char* kMatchPlay = "Canvas/UIMain/MatchPanel/Body/Play";
constexpr const char* kShopButton = "Canvas/UIMain/SidePanelsParent/ShopButton";
constexpr const char* kBenchButton = "Canvas/UIMain/SidePanelsParent/BenchButton";
constexpr const char* kHandCard = "Canvas/UIMain/CardPanel/Frame/Scroll/Content/Card";
constexpr const char* kStrikerSlot = "Canvas/UIMain/Field/Positions/Slot[10]";
constexpr const char* kTrainButton = "Canvas/UIMain/TrainingCard/Train";
constexpr const char* kPlayersButton = "Canvas/TrainingScreen/Players";
constexpr const char* kPreviousButton = "Canvas/TrainingScreen/Previous";
constexpr const char* kMatchBody = "Canvas/UIMain/MatchPanel/Body";
constexpr const char* kMarket = "Canvas/UIMain/NewShopPanel/Market";
constexpr const char* kFreeStriker = "Canvas/UIMain/NewShopPanel/Market/Offers/Striker";
constexpr const char* kTrainingCard = "Canvas/UIMain/TrainingCard";
constexpr const char* kPlayerList = "Canvas/PlayerSelectUI/ListBackdrop/List";
constexpr const char* kFourthBar = "Canvas/PlayerSelectUI/ListBackdrop/List/Scroll/Content/PlayerBar[3]";

}  // namespace

void register_tutorial_template(tl::Engine& engine, tl::Resources& resources) {
    tl::Object& root = engine.create_template("Tutorial");
    root.add_component<tl::RectTransform>().stretch();
    auto& bg = root.add_component<tl::Image>();
    bg.set_color(tl::Color(0, 0, 0, 0.55f));
    bg.set_pointer_target(true);
    root.add_component<TutorialPanel>();

    // The order is fixed by what each step needs: the match first (coming back from it
    // resumes at step 3, with the first-run squad), then a signing in the shop, the bench
    // that holds him, the drag onto the pitch, and his training. The shop's and the list's
    // steps place their ring and finger themselves when they show.
    using Flag = bool TutorialInputHandler::*;
    struct Step {
        StepLook look;
        Flag flag;
    };
    const Step steps[] = {
        {{.name = "Welcome",
          .text = "<b>Welcome, coach!</b>\nYour first eleven are on the pitch. Let's play a match." + kTapOn},
         &TutorialInputHandler::changeStateInstant},
        {{.name = "Match", .text = "<b>Your team is ready.</b>\nTap PLAY.", .target = kMatchButton, .ring = 250,
          .textY = 0.45f, .textHeight = 220, .fingerAngle = kFromUpperLeft, .touch = {-30, 30}},
         &TutorialInputHandler::readyForMatch},
        {{.name = "KickOff",
          .text = "In the match, hold the screen to run with the ball and let go to catch your breath. Tap PLAY.",
          .target = kMatchPlay, .ring = 250, .lit = {kMatchBody}, .textY = 0.875f, .textHeight = 230},
         &TutorialInputHandler::matchClick},
        {{.name = "Shop", .text = "<b>Good game!</b>\nNew players make your team stronger. Open the shop.",
          .target = kShopButton, .ring = 250, .textHeight = 260, .fingerAngle = kFromUpperRight, .touch = {30, 30}},
         &TutorialInputHandler::checkForShop},
        {{.name = "Sign", .text = "This striker is free for you. Tap him to sign him.", .ring = 440,
          .ringed = kFreeStriker, .lit = {kMarket}, .textY = 0.1f, .textHeight = 220},
         &TutorialInputHandler::buyFromShop},
        {{.name = "Bench", .text = "He waits on your bench. Open it.", .target = kBenchButton, .ring = 250,
          .textHeight = 200, .fingerAngle = kFromUpperRight, .touch = {30, 30}},
         &TutorialInputHandler::openBench},
        {{.name = "Drag", .text = "Drag him onto the striker's slot on the right.", .target = kHandCard, .ring = 250,
          .lit = {kHandCard, kStrikerSlot}, .textY = 0.474f, .textHeight = 230, .textX = 0.94f, .textWidth = 440},
         &TutorialInputHandler::dragCard},
        {{.name = "Card", .text = "<b>Welcome to the team!</b>\nTap his card to see him.", .target = kStrikerSlot,
          .ring = 250, .textY = 0.55f, .textHeight = 220},
         &TutorialInputHandler::openTrainUI},
        {{.name = "Train", .text = "Training makes him better. Tap TRAIN.", .target = kTrainButton, .ring = 250,
          .lit = {kTrainingCard}, .textY = 0.03f, .textHeight = 200, .textX = 0.0625f, .textWidth = 440},
         &TutorialInputHandler::goToTrain},
        {{.name = "Hold",
          .text = "<b>Hold the screen to train harder</b>, let go to rest. Every ball gives experience; a full bar "
                  "raises his rating and pays coins." + kTapOn,
          .textY = 0.19f, .textHeight = 330, .textWidth = 1000},
         &TutorialInputHandler::startTrain},
        {{.name = "Players", .text = "Any player of your squad can train. Tap PLAYERS.", .target = kPlayersButton,
          .ring = 350, .textY = 0.32f, .textHeight = 220, .fingerAngle = kFromAbove, .touch = {0, 40}},
         &TutorialInputHandler::clickAllPlayers},
        {{.name = "Pick", .text = "Tap a player to train him.", .ring = 250, .ringed = kFourthBar, .lit = {kPlayerList},
          .textY = 0.1f, .textHeight = 160},
         &TutorialInputHandler::selectFromAll},
        {{.name = "Switch", .text = "The arrows switch players. Tap the left one for the previous player.",
          .target = kPreviousButton, .ring = 250, .textY = 0.7f, .textHeight = 220, .fingerAngle = kFromRight,
          .touch = {40, 0}},
         &TutorialInputHandler::sideButtons},
        {{.name = "Ready",
          .text = "<b>You are ready, coach!</b>\nTrain, sign players and win matches. DONE takes you back to your "
                  "squad." + kTapOn,
          .textY = 0.19f, .textHeight = 330, .textWidth = 1000},
         &TutorialInputHandler::finalState},
    };
    for (const Step& s : steps) {
        tl::Object& made = step(root, s.look);
        made.add_component<TutorialInputHandler>().*s.flag = true;
    }

    // The drag step: the ring stays on the new card; the finger, placed once, shows the
    // way to the striker's slot (child 3, the finger's goal) and back until he is there.
    tl::Object& drag = *root.find_child("Drag");
    drag.child(1)->get_component<TutorialTarget>()->follow = false;
    tl::Object& goal = kit::place(drag, "FingerGoal", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& at = goal.add_component<TutorialTarget>();
    at.path = kStrikerSlot;
    at.offset = kTouch;
    at.follow = false;
    resources.add_template("Templates/Tutorial", root);
}
