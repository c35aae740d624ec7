#pragma once
// The match scene's score board: the score, the goal target, and the pause after every
// point that ends in the decision of the match once a side has reached the target.
#include "platform/core/component.h"
#include "platform/ui/text.h"

class ScoreBoard : public tl::ComponentT<ScoreBoard> {
public:
    static thread_local tl::Ref<ScoreBoard> instance;
    // Seconds between the end of a point and the decision.
    static constexpr float kPause = 3;

    tl::Ref<tl::Text> scoreText;
    tl::Ref<tl::Text> goalWinsText;
    int enemyScoreInt = 0;
    int myScoreInt = 0;
    int goalsToEndMatch = 3;
    bool gameOver = false;

    void on_create() override { instance = this; }
    void on_start() override;

    void GoalAt();
    void GoalYe();
    void Yazdir();
    // The pause and the decision, waited out on `host` (the object whose event ended the
    // point), in game time.
    void CountReset(tl::Object& host);

private:
    void Decide();
};
