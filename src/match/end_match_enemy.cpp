/*
 * Moves the opponent forward at a speed picked once from the two teams' powers. on_start needs
 * LevelManager's game data and stores the pace in firstSpeed; speed itself stays 0 until
 * StartMatch copies it over, and Resetter eases it back to 0.
 */
#include "match/end_match_enemy.h"

#include "core/level_manager.h"
#include "match/match_anim.h"
#include "platform/core/engine.h"

thread_local tl::Ref<EndMatchEnemy> EndMatchEnemy::instance;

// The lower bounds are inclusive: 15 is VeryEasy, 14 Easy, -5 Normal, -6 Hard and -11 Impossible.
Difficult EndMatchEnemy::DifficultFor(int powerDifference) {
    if (powerDifference >= 15) return Difficult::VeryEasy;
    if (powerDifference >= 5) return Difficult::Easy;
    if (powerDifference >= -5) return Difficult::Normal;
    if (powerDifference >= -10) return Difficult::Hard;
    return Difficult::Impossible;
}

void EndMatchEnemy::on_create() { instance = this; }

void EndMatchEnemy::on_start() {
    myFirstPos = object().position();
    const GameData& data = *LevelManager::instance->gameData;
    difficult = DifficultFor(data.currentPlayerPower - data.currentEnemyPower);
    // at throws on a missing entry, so diffLevels needs one for each difficulty.
    firstSpeed = diffLevels.at(static_cast<size_t>(difficult));
    speed = 0;
}

void EndMatchEnemy::update() {
    if (LevelManager::gamestate != GameState::Normal) return;
    object().set_position(object().position() + object().forward() * (speed * tl::engine().time().delta_time));
}

void EndMatchEnemy::StartMatch() {
    speed = firstSpeed;
    SetMatchAnim(object(), 0);
}

void EndMatchEnemy::Resetter() {
    myTw.kill();
    tl::Ref<EndMatchEnemy> self = this;
    myTw = tl::animate(speed, 0.0f, 2.5f, [self](float v) {
               if (self) self->speed = v;
           }).bind(object());
}

void EndMatchEnemy::ResetAllGameEnemy() {
    object().set_position(myFirstPos);
    SetMatchAnim(object(), 5);
}
