#pragma once
// The opponent in the match scene: chases the runner at one speed for the whole match,
// picked by how the two teams' powers compare.
#include <vector>

#include "match/difficult.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/tween/tween.h"

class EndMatchEnemy : public tl::ComponentT<EndMatchEnemy> {
public:
    static thread_local tl::Ref<EndMatchEnemy> instance;

    float speed = 0;
    float firstSpeed = 0;  // the running speed for this match
    tl::Tween myTw;
    tl::Vec3 myFirstPos{0};
    Difficult difficult = Difficult::Normal;
    std::vector<float> diffLevels;  // the running speed of each difficulty, by its value

    void on_create() override;
    void on_start() override;
    void update() override;

    void StartMatch();
    void Resetter();
    void ResetAllGameEnemy();

    // The difficulty of a match whose user's team is `powerDifference` stronger than the
    // opponent (negative: weaker).
    static Difficult DifficultFor(int powerDifference);
};
