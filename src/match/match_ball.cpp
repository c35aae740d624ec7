/*
 * Rolls the ball along its forward axis at a tweened speed until a shot hands it to the physics
 * body as well. Touching a Stopper leads to BallMove, which dribbles, or shoots if the shooting
 * zone has set shootable. A shot also moves the shared game state to Victory and sets off the
 * keeper, both players and the score board.
 */
#include "match/match_ball.h"

#include "audio/audio_manager.h"
#include "core/level_manager.h"
#include "match/end_match_enemy.h"
#include "match/end_match_keeper.h"
#include "match/end_match_player.h"
#include "match/match_anim.h"
#include "match/score_board.h"
#include "platform/core/engine.h"

thread_local tl::Ref<MAtchBall> MAtchBall::instance;

void MAtchBall::on_create() {
    myFirstPos = object().position();
    instance = this;
    rb = object().get_component<tl::Rigidbody>();
}

void MAtchBall::update() {
    object().set_position(object().position() + object().forward() * (speed * tl::engine().time().delta_time));
}

void MAtchBall::on_trigger_enter(tl::Object& other) {
    if (other.compare_tag("Stopper")) {
        // Has to come before BallMove, whose dribble tween starts from this speed.
        speed = kTouchSpeed;
        BallMove();
    } else if (other.compare_tag("ChangeBallEvent")) {
        shootable = true;
    }
}

void MAtchBall::BallMove() {
    AudioManager::Play(AudioClipName::BallBounce);
    if (!shootable) {
        // A dribble: the ball jumps ahead of the runner and rolls to a stop.
        myTw.kill();
        tl::Ref<MAtchBall> self = this;
        myTw = tl::animate(speed, 0.0f, 2.0f, [self](float v) {
                   if (self) self->speed = v;
               }).bind(object());
        return;
    }
    rb->add_force({kShotForce[0], kShotForce[1], kShotForce[2]});
    rb->set_use_gravity(true);
    LevelManager::gamestate = GameState::Victory;
    EndMatchKeeper::instance->TriggerGoal();
    SetMatchAnim(EndMatchPlayer::instance->object(), 3);
    SetMatchAnim(EndMatchEnemy::instance->object(), 4);
    EndMatchPlayer::instance->Resetter();
    EndMatchEnemy::instance->Resetter();
    ScoreBoard::instance->GoalAt();
}

// Replaces any earlier spin and repeats full turns without end; StopBallRot swaps it for one last
// turn.
void MAtchBall::StartBallRot() {
    ballRotTw.kill();
    ballRotTw = tl::rotate_local_to(*object().child(0), {360, 0, 0}, 1.0f, tl::Rotate::AddLocal).loops(-1);
}

void MAtchBall::StopBallRot() {
    ballRotTw.kill();
    ballRotTw = tl::rotate_local_to(*object().child(0), {360, 0, 0}, 1.0f, tl::Rotate::AddLocal);
}

void MAtchBall::ResetAllGame() {
    rb->set_use_gravity(false);
    object().set_position(myFirstPos);
    // Clears the motion left by the shot's force, which would carry the ball off its starting
    // spot.
    rb->set_velocity(tl::Vec3(0));
    rb->set_angular_velocity(tl::Vec3(0));
    // The identity rotation. Physics may have turned the ball, and update moves it along its own
    // forward axis.
    object().set_rotation(tl::Quat(1, 0, 0, 0));
    shootable = false;
    // A shot leaves the ball moving; it waits at rest for the next point.
    myTw.kill();
    speed = 0;
}
