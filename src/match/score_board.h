#pragma once
// The match scene's score board: the score, the goal target, and the decision that ends
// a match.
#include "platform/core/component.h"
#include "platform/ui/text.h"

class ScoreBoard : public tl::ComponentT<ScoreBoard> {
public:
    static tl::Ref<ScoreBoard> instance;
    tl::Ref<tl::Text> scoreText;
    tl::Ref<tl::Text> goalWinsText;
    int enemyScoreInt = 0;
    int myScoreInt = 0;
    int goalsToEndMatch = 3;

    void on_create() override { instance = this; }
};
