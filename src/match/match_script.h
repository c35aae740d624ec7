#pragma once
// The commentated match: a tug of war on a flat line. The red team's pressure drifts the
// ball left every frame, each tap on the tap area pushes it right, and a commentator
// types out what happens; a ball past a goal line is a goal, and play restarts from the
// middle. The user's side is the blue team, attacking the right goal.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class MatchScript : public tl::ComponentT<MatchScript> {
public:
    tl::Ref<tl::Object> ball;
    float value = 0;  // the ball's drift per frame, leftwards, in anchored units
    tl::Tween myTw;
    tl::Ref<tl::Text> speaker;
    tl::Ref<tl::Object> solKale;  // the left goal: its anchored x is the goal line
    tl::Ref<tl::Object> sagKale;  // the right goal
    tl::Ref<tl::Text> scoreBoard;
    bool resetter = false;  // a goal is being celebrated: no goal checks
    bool setField = false;  // the ball was last seen on the right half
    tl::Ref<tl::Button> taptapArea;
    float myTapPow = 0;
    float enemyPow = 0;
    int myScore = 0;
    int enemyScore = 0;
    int bo5 = 0;  // kick-offs after goals

    void on_create() override;
    void on_enable() override;
    void update() override;

    void TapTap();
    void EnemyAttack();
    void BallEvents();
    void WeGoal();
    void EnemyGoal();
    void Reset(bool firstStart);

private:
    // Clears the commentary and types the line out; `then` runs once it is all there.
    void Speak(const std::string& line, float seconds, std::function<void()> then = {});
    float BallX() const;
    int spoken = 0;  // lines begun so far
};
