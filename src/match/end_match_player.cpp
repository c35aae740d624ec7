/*
 * Runs the user's side of a point. StartMatch sets the runner, the ball and the opponent going and
 * switches the shared LevelManager::gamestate to Normal, without which update does nothing. TapTap
 * then adds speed and stamina, ResetterStamina takes stamina off again, and update turns stamina
 * into the gauge, the sweat and finally the failed state. ResetAllGame puts everyone back in place
 * and returns to BeforeStart.
 */
#include "match/end_match_player.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "match/end_match_enemy.h"
#include "match/end_match_keeper.h"
#include "match/match_anim.h"
#include "match/match_ball.h"
#include "match/mom_idles.h"
#include "match/score_board.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

thread_local tl::Ref<EndMatchPlayer> EndMatchPlayer::instance;

void EndMatchPlayer::on_create() {
    instance = this;
    if (mySkin) mySkinMat = mySkin->get_component<tl::MeshRenderer>();
    // The scene's speed has to be saved before the next line clears it.
    firstSpeed = speed;
    speed = 0;
    myFirstPos = object().position();
}

void EndMatchPlayer::on_start() {
    LevelManager::gamestate = GameState::BeforeStart;
    TransitionUI::instance->StartWithBigBall();
}

void EndMatchPlayer::update() {
    if (LevelManager::gamestate != GameState::Normal) return;
    const float dt = tl::engine().time().delta_time;
    object().set_position(object().position() + object().forward() * (speed * dt));
    // The gauge shows what is left: stamina 0 gives 1, 3 gives 0.5 and 6 gives 0.
    radialImg->set_fill_amount(1 - stamina / kExhaustedStamina);
    SweatAndExhaustion();
}

// Takes at most one branch per call. staminaPerf limits play and stop to one call per crossing of
// kSweatStamina, and exhaustion is reached only once the sweat is already on. once keeps the
// failure from repeating until ResetAllGame clears it.
void EndMatchPlayer::SweatAndExhaustion() {
    if (stamina >= kSweatStamina && !staminaPerf) {
        dripWater->play();
        staminaPerf = true;
    } else if (stamina < kSweatStamina && staminaPerf) {
        dripWater->stop();
        staminaPerf = false;
    } else if (stamina >= kExhaustedStamina && !once) {
        once = true;
        tl::log("Fail");
        Resetter();
        EndMatchEnemy::instance->speed = 0;
        SetMatchAnim(object(), 1);
        LevelManager::gamestate = GameState::Failed;
        ScoreBoard::instance->GoalYe();
        ScoreBoard::instance->CountReset(object());
        ouchText->set_active(true);
    }
}

void EndMatchPlayer::StartMatch() {
    arrow->set_active(false);
    speed = firstSpeed;
    MAtchBall::instance->StartBallRot();
    SetMatchAnim(object(), 0);
    EndMatchEnemy::instance->StartMatch();
    LevelManager::gamestate = GameState::Normal;
    ScoreBoard::instance->object().parent()->child(0)->set_active(false);
}

void EndMatchPlayer::TapTap() {
    const float dt = tl::engine().time().delta_time;
    // Ends the slowdown begun by the previous tap, which would otherwise overwrite the speed added
    // below.
    myTw.kill();
    speed += myTapPow * dt;
    // The skin reddens with the effort; nothing stops it below zero.
    tl::Color skin = mySkinMat->material().color;
    skin.g -= 0.2f * dt;
    skin.b -= 0.2f * dt;
    mySkinMat->edit_material().color = skin;
    stamina += dt;
    // The way back to the base pace starts once this frame is over, so that while the
    // screen stays held the pace climbs by the full tap power every second.
    tl::Ref<EndMatchPlayer> self = this;
    myTw = tl::animate(speed, firstSpeed, 1.0f, [self](float v) {
               if (self) self->speed = v;
           })
               .delay(dt)
               .bind(object());
}

// Undoes the effort of TapTap at dinlenmeHizi times the rate: at 2, half a second takes 1 off
// stamina and gives 0.2 back to green and blue. The clamp at 0 means that rest cannot be stored up
// in advance.
void EndMatchPlayer::ResetterStamina() {
    const float dt = tl::engine().time().delta_time;
    tl::Color skin = mySkinMat->material().color;
    skin.g = std::clamp(skin.g + dinlenmeHizi * 0.2f * dt, 0.0f, 1.0f);
    skin.b = std::clamp(skin.b + dinlenmeHizi * 0.2f * dt, 0.0f, 1.0f);
    mySkinMat->edit_material().color = skin;
    stamina = std::clamp(stamina - dinlenmeHizi * dt, 0.0f, 100.0f);
}

void EndMatchPlayer::Resetter() {
    myTw.kill();
    tl::Ref<EndMatchPlayer> self = this;
    myTw = tl::animate(speed, 0.0f, 2.5f, [self](float v) {
               if (self) self->speed = v;
           }).bind(object());
}

void EndMatchPlayer::ResetAllGame() {
    radialImg->set_fill_amount(1);
    AudioManager::Play(AudioClipName::MatchStart);
    goalText->set_active(false);
    ouchText->set_active(false);
    arrow->set_active(true);
    object().set_position(myFirstPos);
    SetMatchAnim(object(), 5);
    MomIdles::instance->Resetter();
    EndMatchKeeper::instance->ResetAllGameGoalKeeper();
    EndMatchEnemy::instance->ResetAllGameEnemy();
    MAtchBall::instance->ResetAllGame();
    mySkinMat->edit_material().color = tl::Color::white();
    stamina = 0;
    once = false;
    // Keeps update idle until the next StartMatch.
    LevelManager::gamestate = GameState::BeforeStart;
    ScoreBoard::instance->object().parent()->child(0)->set_active(true);
}
