/*
 * Runs the tug of war on one number, value, which update subtracts from the ball's x before
 * BallEvents checks the new position. TapTap lowers it and a tween raises it back to enemyPow. A
 * goal zeroes it and closes the tap area; once the goal line is typed out, Reset centres the ball,
 * and a second line reopens the area. The ball then stands still until the next tap.
 */
#include "match/match_script.h"

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/rect_transform.h"
#include "platform/core/service.h"

void MatchScript::on_create() {
    value = 0;
    myTapPow = 0.3f;
    enemyPow = 1;
}

void MatchScript::on_enable() { Reset(true); }

float MatchScript::BallX() const { return ball->rect()->anchored_position().x; }

void MatchScript::update() {
    tl::RectTransform& rect = *ball->rect();
    tl::Vec2 p = rect.anchored_position();
    // Per frame, not per second: the drift follows the frame rate.
    p.x -= value * tl::engine().time().time_scale;
    rect.set_anchored_position(p);
    if (tl::service<tl::Input>().key_down(tl::Key::E)) EnemyAttack();
    BallEvents();
}

void MatchScript::Speak(const std::string& line, float seconds, std::function<void()> then) {
    // The newest line owns the label; an older one still being typed goes on unseen, so
    // that what follows it (the kick-off after a goal) still happens.
    const int line_number = ++spoken;
    speaker->set_text("");
    tl::Ref<MatchScript> self = this;
    tl::Tween typing = tl::type_text(
                           [self, line_number](std::string_view shown) {
                               if (self && self->spoken == line_number) self->speaker->set_text(std::string(shown));
                           },
                           line, seconds)
                           .bind(object());
    if (then) typing.on_complete(std::move(then));
}

void MatchScript::TapTap() {
    myTw.kill();
    // Below zero the ball moves right. The first tap after a kick-off takes value from 0 to -0.3;
    // the tween then brings it up through 0 to 1 in three seconds, turning the ball back left.
    value -= myTapPow;
    tl::Ref<MatchScript> self = this;
    myTw = tl::animate(value, enemyPow, 3.0f, [self](float v) {
               if (self) self->value = v;
           }).bind(object());
}

void MatchScript::EnemyAttack() {
    // A value of exactly 0 means no tap has set the ball moving yet, so there is no play to attack
    // in.
    if (resetter || value == 0) return;
    Speak("RED TEAM ATTACKS NOW!", 0.3f);
    myTw.kill();
    // With the tween killed, this drift of 6 lasts until a tap makes it 5.7 and starts the easing
    // back to 1.
    value = enemyPow * 6;
}

void MatchScript::BallEvents() {
    if (resetter) return;
    if (BallX() > sagKale->rect()->anchored_position().x) {
        tl::log("WE GOAL!");
        resetter = true;
        WeGoal();
    }
    if (BallX() < solKale->rect()->anchored_position().x) {
        tl::log("ENEMY GOAL!");
        resetter = true;
        EnemyGoal();
    }
    // setField changes only on a crossing, so each line is spoken once per crossing, and a ball at
    // exactly 0 triggers neither.
    if (BallX() > 0 && !setField) {
        setField = true;
        Speak("BLUE TEAM PLAYING ON OPPONENT'S COURT ", 0.3f);
    }
    if (BallX() < 0 && setField) {
        setField = false;
        Speak("RED TEAM TRY OFFENSIVE GAMEPLAY", 0.3f);
    }
}

void MatchScript::WeGoal() {
    // A tween left running would write value again after it is zeroed and carry the ball on.
    myTw.kill();
    value = 0;
    taptapArea->set_interactable(false);
    myScore += 1;
    tl::Ref<MatchScript> self = this;
    Speak("GOOAAALL!!! BLUE TEAM SCORED AMAZING GOAL", 1.0f, [self] {
        if (self) self->Reset(false);
    });
}

void MatchScript::EnemyGoal() {
    myTw.kill();
    value = 0;
    taptapArea->set_interactable(false);
    enemyScore += 1;
    tl::Ref<MatchScript> self = this;
    Speak("GOOAAALL!!! RED TEAM SCORED AMAZING GOAL", 3.0f, [self] {
        if (self) self->Reset(false);
    });
}

void MatchScript::Reset(bool firstStart) {
    // Goals are counted as they fall but shown only here, after the goal line has been typed.
    scoreBoard->set_text(std::to_string(myScore) + " - " + std::to_string(enemyScore));
    tl::RectTransform& rect = *ball->rect();
    rect.set_anchored_position({0, rect.anchored_position().y});
    resetter = false;
    // The tap area waits for the kick-off line, the first kick-off's included: a tap
    // that came early would start play before the players are ready.
    taptapArea->set_interactable(false);
    tl::Ref<tl::Button> area = taptapArea;
    Speak("PLAYERS ARE READY FOR SANTRA KICK", 1.0f, [area] {
        if (area) area->set_interactable(true);
    });
    if (!firstStart) {
        bo5 += 1;
        if (bo5 == 3) tl::log("FINISH");
    }
}
