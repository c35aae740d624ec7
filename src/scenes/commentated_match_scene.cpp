/*
 * Builds the commentated match screen from UI objects and hands the moving parts to a MatchScript.
 * The layout comes first: score board, commentary box, pitch with goals and ball, then the hint
 * and the tap area. The script is created last, because it needs references to objects built
 * before it. From then on a press on the tap area goes to the script's TapTap(), and the script
 * holds the ball, both goals and the two texts.
 */
#include "scenes/commentated_match_scene.h"

#include "match/match_script.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "scenes/ui_kit.h"
#include "settings/ui_scaler.h"

using kit::colors::paper;

namespace {

// The field is 1000 wide and anchored at its middle, so its edges lie at -500 and 500 and each
// goal line stands 70 inside them.
constexpr float kGoalLine = 430;     // anchored x of each goal line from the middle
constexpr float kFieldHeight = 720;

tl::Object& chalk(tl::Object& field, const char* name, tl::Vec2 at, tl::Vec2 size) {
    tl::Object& o = kit::place(field, name, {0.5f, 0.5f}, at, size);
    o.rect()->set_pivot({0.5f, 0.5f});
    kit::image(o, "", paper.with_alpha(0.85f));
    return o;
}

// A goal on the line at anchored x, its net towards the outside.
tl::Object& goal(tl::Object& field, const char* name, float x, tl::Color team) {
    tl::Object& g = kit::place(field, name, {0.5f, 0.5f}, {x, 0}, {40, 300});
    g.rect()->set_pivot({0.5f, 0.5f});
    // A negative inset pushes the net 30 past the goal on its outer side only. The left goal spans
    // -450 to -410, so its net reaches -480, still inside the field's edge at -500.
    tl::Object& net = kit::fill(g, "Net", x < 0 ? -30 : 0, 0, x < 0 ? 0 : -30, 0);
    kit::panel(net, paper.with_alpha(0.35f), 10, false).set_pointer_target(false);
    // 20 taller than the goal, so the line shows 10 beyond the net at either end.
    tl::Object& frame = kit::place(g, "Line", {0.5f, 0.5f}, {0, 0}, {12, 320});
    frame.rect()->set_pivot({0.5f, 0.5f});
    kit::panel(frame, team, 6, true).set_pointer_target(false);
    return g;
}

}  // namespace

void build_commentated_match_scene(tl::Engine& engine, tl::Scene&) {
    tl::Object& canvas = tl::create_canvas(engine, "Canvas");
    canvas.add_component<UIScaler>();
    tl::Object& root = kit::fill(canvas, "CommentatedMatch");
    kit::image(root, "", kit::colors::night);

    // The score: the blue team (the user) against the red team.
    tl::Object& board = kit::place(root, "ScoreBoard", {0.5f, 1}, {0, -90}, {780, 190});
    kit::panel(board, kit::colors::ink, 48, true).set_pointer_target(false);
    auto badge = [&board](const char* name, const char* caption, tl::Color color, float x) {
        tl::Object& b = kit::place(board, name, {x, 0.5f}, {0, 0}, {210, 112});
        b.rect()->set_pivot({0.5f, 0.5f});
        // The radius of 56 is half the badge's height, which rounds its ends fully.
        kit::panel(b, color, 56, false).set_pointer_target(false);
        kit::label(kit::fill(b, "Label"), caption, 48, paper, tl::TextAnchor::MiddleCenter, true);
    };
    badge("Blue", "BLUE", kit::colors::blue, 0.17f);
    badge("Red", "RED", kit::colors::red, 0.83f);
    tl::Object& score = kit::place(board, "Score", {0.5f, 0.5f}, {0, 0}, {320, 160});
    score.rect()->set_pivot({0.5f, 0.5f});
    tl::Text& score_text = kit::label(score, "0 - 0", 100, paper, tl::TextAnchor::MiddleCenter, true);

    // The commentator.
    tl::Object& box = kit::place(root, "Commentary", {0.5f, 1}, {0, -320}, {980, 240});
    kit::panel(box, kit::colors::cream, 40, true).set_pointer_target(false);
    tl::Object& line = kit::fill(box, "Line", 40, 20, 40, 20);
    tl::Text& speaker = kit::label(line, "", 50, kit::colors::ink, tl::TextAnchor::MiddleCenter, true);
    speaker.set_wrap(true);

    // The pitch, side on: the red team attacks the left goal, the blue team the right.
    tl::Object& field = kit::place(root, "Field", {0.5f, 1}, {0, -610}, {1000, kFieldHeight});
    kit::panel(field, kit::colors::grass, 36, true).set_pointer_target(false);
    for (int i = 0; i < 5; ++i) {
        // Centres run from -400 to 400 in steps of 200. Each stripe is 100 wide with 100 of plain
        // grass between, which makes ten equal bands over the field's 1000.
        tl::Object& stripe = kit::place(field, "Stripe", {0.5f, 0.5f}, {-400.0f + 200.0f * i, 0}, {100, kFieldHeight});
        stripe.rect()->set_pivot({0.5f, 0.5f});
        kit::image(stripe, "", tl::Color(1, 1, 1, 0.06f));
    }
    // 40 shorter than the field, leaving 20 clear at the top and bottom.
    chalk(field, "Halfway", {0, 0}, {8, kFieldHeight - 40});
    tl::Object& circle = kit::place(field, "Circle", {0.5f, 0.5f}, {0, 0}, {260, 260});
    circle.rect()->set_pivot({0.5f, 0.5f});
    kit::image(circle, "UI/Ring", paper.with_alpha(0.7f));
    tl::Object& left = goal(field, "LeftGoal", -kGoalLine, kit::colors::blue);
    tl::Object& right = goal(field, "RightGoal", kGoalLine, kit::colors::red);
    // The ball on a solid disc: the icon's patches are see-through, and the halfway line
    // must not show through them.
    tl::Object& ball = kit::place(field, "Ball", {0.5f, 0.5f}, {0, 0}, {96, 96});
    ball.rect()->set_pivot({0.5f, 0.5f});
    kit::panel(ball, kit::colors::ink, 48, true).set_pointer_target(false);
    kit::image(kit::fill(ball, "Panels"), "Icons/Match", paper).preserve_aspect = true;

    tl::Object& hint = kit::place(root, "Hint", {0.5f, 0}, {0, 470}, {1000, 60});
    kit::label(hint, "TAP FAST TO PUSH THE BALL TO THE RED GOAL", 38, paper.with_alpha(0.8f),
               tl::TextAnchor::MiddleCenter, true);
    tl::Object& tap = kit::place(root, "TapArea", {0.5f, 0}, {0, 130}, {760, 310});
    // Created without a handler, since the script it must call does not exist yet; add_on_click
    // below supplies it.
    tl::Button& area = kit::button(tap, "TAP!", kit::colors::blue, nullptr, 120, 64);

    tl::Object& host = engine.create_object("MatchScript");
    auto& script = host.add_component<MatchScript>();
    script.ball = ball;
    script.speaker = speaker;
    script.solKale = left;
    script.sagKale = right;
    script.scoreBoard = score_text;
    script.taptapArea = area;
    tl::Ref<MatchScript> handle = script;
    // The handler keeps a tl::Ref and checks it, so a press after the script has gone is ignored.
    area.add_on_click([handle] {
        if (handle) handle->TapTap();
    });
}
