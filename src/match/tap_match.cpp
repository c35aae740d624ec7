/*
 * Turns the pointer's state into calls on the runner each frame, until the score board reports the
 * game over.
 */
#include "match/tap_match.h"

#include "core/level_manager.h"
#include "match/end_match_player.h"
#include "match/score_board.h"
#include "platform/core/input.h"
#include "platform/core/service.h"

void TapMatch::update() {
    if (ScoreBoard::instance && ScoreBoard::instance->gameOver) return;
    const tl::Input& input = tl::service<tl::Input>();
    EndMatchPlayer& runner = *EndMatchPlayer::instance;
    if (LevelManager::gamestate == GameState::BeforeStart && input.pointer_down()) runner.StartMatch();
    // The press that starts a point is also its first held frame.
    if (LevelManager::gamestate == GameState::Normal) {
        // This follows the held state, not the moment of release, so ResetterStamina is called on
        // every frame without a press while the point runs.
        if (input.pointer_held()) {
            runner.TapTap();
        } else {
            runner.ResetterStamina();
        }
    }
}
