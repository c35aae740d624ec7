#pragma once
// The performer of a 3D player model: plays its animation states, runs the drill of the
// player's position (shots at the goal targets, passes to the cones, juggling from limb
// to limb, saves), shows tiredness, and returns to the card pose when training is
// cancelled.
//
// The drill states call the ball routines at their marked frames, so a drill repeats
// for as long as its state loops. A wave of balls lives in instantiatedBalls at
// [startIdx, endIdx) right after it is spawned; every spawn raises endIdx by the wave's
// size and every ball that ends its route lowers it and leaves the list.
#include <memory>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "training/ball.h"

class MidfielderBehaviour : public tl::ComponentT<MidfielderBehaviour> {
public:
    tl::Ref<tl::MeshRenderer> skinMat;  // the body mesh: its own material is the skin
    int savedIndex = 0;                 // the roster entry this model belongs to
    int ballSpawnType = 0;              // 0 plain, 1 water, 2 gold
    std::vector<tl::Ref<Ball>> instantiatedBalls;  // the drill balls alive, in spawn order
    int minBallSpawn = 1;               // balls per wave, both ends included
    int maxBallSpawn = 1;
    std::vector<tl::Ref<tl::Object>> uzuvList;  // limb anchors: left foot, right foot, head, left knee, right knee
    tl::Ref<tl::ParticleSystem> sweatFx;
    int startIdx = 0;
    int endIdx = 0;
    tl::Color startColor;

    void on_create() override;
    void on_animation_event(const std::string& name) override;

    void PlayAnim(const std::string& animName);
    void CancelTraining();
    void MakeTired(PositionEnum playPos);
    void RotateBallRandom();
    void ReturnBack();

    // Drill starts, one per playing position.
    void StartShoot();
    void StartPass();
    void StartSave();
    void StartBallBounce();

    // The routines the drill states call at their marked frames; each does nothing while
    // the player is tired.
    void UltimateBounceBall();
    void UltimateShootBall();
    void UltimatePassBall();
    void UltimateSaveBall();
    void SpawnUnsaveableBalls();

    // Clones one wave of balls of the current type at a place in the model's space.
    void BallSpawn(const tl::Vec3& spawnPos, std::vector<tl::Ref<Ball>>& listToADD);
    // A wave of shots at the goal target t that the keeper moves to save (the reaction
    // follows the target's index).
    void SpawnBallsThenSave(int targetToGo);

    bool tired() const { return isTired; }
    // The model's own ball, the one the defenders juggle.
    Ball& ownBall() const { return *ball; }

private:
    void SpawnBallsThenShoot();
    void SpawnBallsThenPass();
    void StartDrill(const char* state, float limbWeight);
    void SetLimbWeights(float weight);
    void KeeperReaction(int targetToGo);
    // The end of a drill ball's route.
    void RemoveBall(const tl::Ref<Ball>& spent);
    void GiveExp(Ball& from);

    tl::Ref<tl::Object> ballToSpawn;
    tl::Tween ball1movement;
    tl::Tween tireTween;
    tl::Tween rotateTween;
    tl::Tween transTween;
    // The keeper's pending crouch or walk home: a cancel or tiredness must not let an
    // old wait play a state over the new one.
    tl::Tween keeperWait;
    tl::Ref<tl::Object> ballObj;
    tl::Ref<Ball> ball;
    tl::Ref<tl::Animator> anim;
    bool isTired = false;
};
