/*
 * Carries out the game's scene changes from animation events: a public call sets an animator
 * trigger, and the work happens later, when an event name comes back from the animation. One event
 * toggles between the management UI and training inside the scene, another saves and loads the
 * other scene or goes on with the match, and a third pays out a won match. State crosses the scene
 * loads through the saved game data and the match-won flag, so each save comes before its load is
 * scheduled. The xdSceneEvent flag chooses the match side of the work.
 */
#include "platform/core/service.h"
#include "core/transition_ui.h"

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/match_result_banner.h"
#include "core/transition_input_blocker.h"
#include "match/end_match_player.h"
#include "match/score_board.h"
#include "platform/tween/tween.h"
#include "rewards/bonus_text_parent.h"
#include "rewards/cash_panel.h"
#include "rewards/coin_rewards.h"
#include "team/card.h"
#include "team/side_panels_parent.h"
#include "team/team_score_panel.h"
#include "training/football_panel.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"
#include "training/training_card.h"

thread_local tl::Ref<TransitionUI> TransitionUI::instance;

void TransitionUI::on_create() {
    instance = this;
    _animator = object().get_component<tl::Animator>();
    // UIMain is found by position, as child 1 of the parent, so reordering the scene's objects
    // breaks this. In the match scene it stays unset, and TransitionAnimEvent, which reads it
    // without a check, must not fire there.
    if (!xdSceneEvent && object().parent()) UIMain = object().parent()->child(1);
}

void TransitionUI::on_animation_event(const std::string& name) {
    if (name == "TransitionAnimEvent") TransitionAnimEvent();
    else if (name == "TransitionAnimEvent2") TransitionAnimEvent2();
    else if (name == "MoneySendEvent") MoneySendEvent();
}

// Input is blocked at once, before the animation has covered anything, so a second tap cannot
// start another transition. TransitionAnimEvent lifts the block as its last step.
void TransitionUI::ChangeScene(bool toMatchScene) {
    TransitionInputBlocker::instance->blockImage().set_pointer_target(true);
    AudioManager::Play(AudioClipName::TransitionSound);
    _animator->set_trigger(toMatchScene ? DoTransition2 : DoTransition);
}

void TransitionUI::StartWithBigBall() { _animator->set_trigger(InstantBall); }
void TransitionUI::StartWithBigBall2() { _animator->set_trigger(InstantBall2); }
void TransitionUI::DoTransitionWithoutChangeScene() { _animator->set_trigger(DoTransition2); }

void TransitionUI::TransitionAnimEvent() {
    Player& player = *Player::instance;
    // The direction is not passed in: an active UIMain means the player is leaving for training,
    // an inactive one that he is coming back. Each branch flips UIMain, so the next event takes
    // the other way.
    if (UIMain->active_in_hierarchy()) {
        // Into training.
        if (player.trainingCard && player.trainingCard->isOpen) player.trainingCard->CloseCard(true);
        FootballPanel::instance->tapToTrainObj->set_active(true);
        FootballPanel::instance->SetFieldCard(savedData, true, 0.5f, false);
        UIMain->set_active(false);
    } else {
        // Back from training.
        tl::Object& model = *player.playerModels.at(static_cast<size_t>(FootballPanel::instance->savedIndex));
        model.child(0)->get_component<MidfielderBehaviour>()->CancelTraining();
        model.set_active(false);
        ResetAllRotations();
        TeamScorePanel::instance->RecalculateAll();
        // The loop runs over a copy, so it stays valid even if a call inside it changes the
        // player's own list.
        const std::vector<tl::Ref<Card>> cards = player.ownedCards;
        for (const auto& card : cards) {
            if (!card) continue;
            if (card->cardData->addCashWhenBack) {
                CashPanel::instance->SendImage(BonusTextParent::instance->object(),
                                               tl::engine().random().range(1, 3), card->object().position());
                // Cleared once the cash is sent, or the same card would send it again on the next
                // return.
                card->cardData->addCashWhenBack = false;
            }
            card->SetCard();
        }
        UIMain->set_active(true);
    }
    TransitionInputBlocker::instance->blockImage().set_pointer_target(false);
}

void TransitionUI::LoadSceneAfterDelay(int buildIndex) {
    // The lambda takes the index by value and not `this`, so it does not rely on this component
    // still existing when the delay ends.
    tl::delay(0.2f, [buildIndex] { tl::engine().load_scene(buildIndex); });
}

void TransitionUI::TransitionAnimEvent2() {
    GameData& data = *LevelManager::instance->gameData;
    if (!xdSceneEvent) {
        if (!data.tutorialComplete) {
            data.lastScene = 1;
            data.lastTutorialState = 3;
        }
        LevelManager::instance->SaveData();
        LoadSceneAfterDelay(1);
        return;
    }
    ScoreBoard& board = *ScoreBoard::instance;
    const bool decided = board.enemyScoreInt == board.goalsToEndMatch || board.myScoreInt == board.goalsToEndMatch;
    if (decided && MatchResultBanner::instance) MatchResultBanner::instance->Show(board.myScoreInt, board.enemyScoreInt);
    // A loss leaves enemyPowerIndex and lastEnemyPower as they are; a win below moves both on.
    if (board.enemyScoreInt == board.goalsToEndMatch) {
        if (!data.tutorialComplete) {
            data.lastScene = 0;
            data.lastTutorialState = 3;
        }
        LevelManager::instance->SaveData();
        LoadSceneAfterDelay(0);
    } else if (board.myScoreInt == board.goalsToEndMatch) {
        if (!data.tutorialComplete) {
            data.lastScene = 0;
            data.lastTutorialState = 3;
        }
        // The beaten opponent is the one that was shown; past the end of the table that is
        // the last beaten power + 10, so each later opponent is 10 stronger again.
        const auto& table = LevelManager::instance->enemyDifficulties;
        data.lastEnemyPower = data.enemyPowerIndex < static_cast<int>(table.size())
                                  ? table[static_cast<size_t>(data.enemyPowerIndex)]
                                  : data.currentEnemyPower;
        // Advanced only after the lookup above, which needs the index of the opponent just beaten:
        // at index 2, table[2] is recorded and the index then becomes 3.
        data.enemyPowerIndex += 1;
        LevelManager::instance->SaveData();
        LoadSceneAfterDelay(0);
    } else {
        // Neither side has reached the goal count, so the match goes on in this scene with nothing
        // saved or loaded.
        EndMatchPlayer::instance->ResetAllGame();
    }
}

void TransitionUI::MoneySendEvent() {
    int reward = 0;
    if (!LevelManager::instance->isInXdScene && GameManager::MatchWon() == 1) {
        // The upper bound of range is exclusive, hence the + 1 that lets the highest reward come
        // up. The draw is multiplied by the win count: a draw of 50 at a count of 3 pays 150.
        reward = tl::engine().random().range(coin_rewards::kMatchWinLowest, coin_rewards::kMatchWinHighest + 1) *
                 GameManager::MatchWonCount();
        CashPanel::SetCoin(reward);
        CashPanel::instance->SendImage(BonusTextParent::instance->object(), tl::engine().random().range(10, 21),
                                       SidePanelsParent::instance->matchBut->object().position());
        // Resets the flag tested above, so that opening the screen again does not pay the same win
        // twice.
        GameManager::MatchWon(0);
    }
    // A banner back from the match shows what was paid (nothing, after a loss).
    if (MatchResultBanner::instance) MatchResultBanner::instance->ShowCoins(reward);
}

void TransitionUI::ResetAllRotations() {
    const std::vector<tl::Ref<tl::Object>> models = Player::instance->playerModels;
    // Quat takes w first, so (1, 0, 0, 0) is the identity: each model faces its unrotated way
    // again.
    for (const auto& m : models)
        if (m) m->set_rotation(tl::Quat(1, 0, 0, 0));
}
