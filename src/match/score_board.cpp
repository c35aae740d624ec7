/*
 * Counts the points of both sides and decides the match after a pause. GoalAt and GoalYe each
 * raise a score, stop the ball's spin and redraw the text through Yazdir. CountReset then waits
 * kPause seconds before Decide compares the scores with the target, records a win or loss if one
 * is reached, and starts the transition.
 */
#include "match/score_board.h"

#include <string>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "match/end_match_player.h"
#include "match/match_ball.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "settings/analytics_manager.h"

thread_local tl::Ref<ScoreBoard> ScoreBoard::instance;

void ScoreBoard::on_start() {
    AudioManager::Play(AudioClipName::MatchStart);
    goalWinsText->set_text(std::to_string(goalsToEndMatch) + " GOAL WINS");
}

void ScoreBoard::GoalAt() {
    myScoreInt += 1;
    MAtchBall::instance->StopBallRot();
    EndMatchPlayer::instance->goalText->set_active(true);
    Yazdir();
    AudioManager::Play(AudioClipName::GoalSound);
    // A won point starts its own pause here; GoalYe leaves that to its caller, which passes its
    // own object as host.
    CountReset(object());
}

void ScoreBoard::GoalYe() {
    enemyScoreInt += 1;
    MAtchBall::instance->StopBallRot();
    AudioManager::Play(AudioClipName::FaulSound);
    Yazdir();
}

void ScoreBoard::Yazdir() { scoreText->set_text(std::to_string(myScoreInt) + " - " + std::to_string(enemyScoreInt)); }

void ScoreBoard::CountReset(tl::Object& host) {
    tl::Ref<ScoreBoard> self = this;
    tl::delay(kPause, [self] {
        if (self) self->Decide();
    }).bind(host);
}

void ScoreBoard::Decide() {
    // The level is the opponent being played; a win moves on to the next one only on the
    // way back to the squad.
    const int level = LevelManager::instance->gameData->enemyPowerIndex + 1;
    // Equality is enough because scores rise by one and are checked after each point: at 2 - 1
    // with a target of 3 neither branch runs and gameOver stays false.
    if (enemyScoreInt == goalsToEndMatch) {
        if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendLevelEnd(level, false);
        tl::log("Lose");
        gameOver = true;
        GameManager::MatchWon(0);
        LevelManager::gamestate = GameState::Failed;
    } else if (myScoreInt == goalsToEndMatch) {
        if (AnalyticsManager::Instance) AnalyticsManager::Instance->SendLevelEnd(level, true);
        tl::log("Win");
        gameOver = true;
        GameManager::MatchWon(1);
        GameManager::MatchWonCount(GameManager::MatchWonCount() + 1);
        LevelManager::gamestate = GameState::Victory;
    }
    // Runs after every point, decided or not.
    TransitionUI::instance->DoTransitionWithoutChangeScene();
}
