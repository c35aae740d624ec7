#pragma once
// The performer of a 3D player model: plays its animation states, starts the drill of
// the player's position, shows tiredness, and returns to the card pose when training
// is cancelled.
#include <memory>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"

class MidfielderBehaviour : public tl::ComponentT<MidfielderBehaviour> {
public:
    tl::Ref<tl::MeshRenderer> skinMat;  // the body mesh: its own material is the skin
    int savedIndex = 0;
    int ballSpawnType = 0;
    int minBallSpawn = 1;
    int maxBallSpawn = 1;
    std::vector<tl::Ref<tl::Object>> uzuvList;  // limb anchors: left foot, right foot, head, left knee, right knee
    tl::Ref<tl::ParticleSystem> sweatFx;
    int startIdx = 0;
    int endIdx = 0;
    tl::Color startColor;

    void on_create() override;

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

    bool tired() const { return isTired; }

private:
    void StartDrill(const char* state, float limbWeight);
    void SetLimbWeights(float weight);
    tl::Tween ball1movement;
    tl::Tween tireTween;
    tl::Tween rotateTween;
    tl::Tween transTween;
    tl::Ref<tl::Object> ballObj;
    tl::Ref<tl::Animator> anim;
    bool isTired = false;
};
