#include "match/stopper_script.h"

#include "core/level_manager.h"
#include "match/end_match_enemy.h"
#include "match/end_match_player.h"
#include "match/match_anim.h"
#include "match/score_board.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

void stopperScript::on_trigger_enter(tl::Object& other) {
    // Every collider that overlaps the volume reports here (the ball, the shooting zone);
    // only the runner's kicking body, tagged "Stopper", can be tackled.
    if (!other.compare_tag("Stopper")) return;
    tl::log("Stop");
    StopAct(other);
}

void stopperScript::StopAct(tl::Object& whowho) {
    tl::Object& enemy = *object().parent();
    tl::Object& runner = *whowho.parent();
    SetMatchAnim(enemy, 2);
    SetMatchAnim(runner, 1);
    enemy.get_component<EndMatchEnemy>()->Resetter();
    runner.get_component<EndMatchPlayer>()->Resetter();
    LevelManager::gamestate = GameState::Failed;
    tl::log("Fail");
    ScoreBoard::instance->GoalYe();
    ScoreBoard::instance->CountReset(object());
    runner.get_component<EndMatchPlayer>()->ouchText->set_active(true);
}
