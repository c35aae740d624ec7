#include "platform/core/service.h"
#include "training/midfielder_behaviour.h"

#include <algorithm>
#include <cmath>


void MidfielderBehaviour::on_create() {
    anim = object().get_component<tl::Animator>();
    if (object().child_count() > 8) skinMat = object().child(8)->get_component<tl::MeshRenderer>();
    if (skinMat) startColor = skinMat->material().color;
    if (object().parent() && object().parent()->child_count() > 1) ballObj = object().parent()->child(1);
}

void MidfielderBehaviour::SetLimbWeights(float weight) {
    for (int layer = 1; layer <= 3; ++layer) anim->set_layer_weight(layer, weight);
}

void MidfielderBehaviour::PlayAnim(const std::string& animName) {
    if (!object().active_in_hierarchy()) return;
    anim->play(animName, 0, 0.0f);
    SetLimbWeights(0);
    if (ballObj) ballObj->set_active(false);
}

void MidfielderBehaviour::CancelTraining() {
    if (sweatFx) sweatFx->stop();
    object().set_local_position(tl::Vec3(0));
    PlayAnim("CardIdle");
    ball1movement.kill();
    tireTween.kill();
    transTween.kill();
    minBallSpawn = maxBallSpawn = 1;
    ballSpawnType = 0;
    startIdx = endIdx = 0;
    if (ballObj) {
        ballObj->set_local_position({0, 0, 1});
        ballObj->set_active(false);
    }
}

void MidfielderBehaviour::MakeTired(PositionEnum playPos) {
    isTired = true;
    ballSpawnType = 0;
    minBallSpawn = maxBallSpawn = 1;
    anim->play("Tired", 0, 0.0f);
    tireTween.kill();
    tl::Ref<MidfielderBehaviour> self = this;
    tireTween = tl::animate(1.0f, 0.0f, 0.5f, [self](float w) {
                    if (self) self->SetLimbWeights(w);
                }).bind(object());
    if (playPos == PositionEnum::GK) {
        tl::delay(4.5f, [self] {
            if (!self) return;
            MidfielderBehaviour& m = *self;
            const float x = m.object().local_position().x;
            if (std::abs(x) > 0.3f) {
                // After a dive to the left or right, walk back across the goal.
                m.anim->play(x < 0 ? "GK Walk Right" : "GK Walk Left", 0, 0.0f);
            } else {
                m.ReturnBack();
            }
            tl::move_local_to(m.object(), tl::Vec3(0), 0.5f);
        }).bind(object());
    } else if (playPos == PositionEnum::Def && ballObj) {
        ball1movement.kill();
        auto& random = tl::engine().random();
        const float x = random.range(-1.0f, 1.0f);
        const float z = random.range(0.0f, 1.0f);
        tl::jump_local_to(*ballObj, {x, 0, z}, 1.0f, 1, 0.5f);
        RotateBallRandom();
    }
}

void MidfielderBehaviour::RotateBallRandom() {
    if (!ballObj) return;
    rotateTween.kill();
    rotateTween = tl::rotate_to(*ballObj, tl::engine().random().rotation_uniform(), 0.5f).ease(tl::Ease::InOutSine);
}

void MidfielderBehaviour::ReturnBack() {
    const float x = object().local_position().x;
    transTween = tl::move_local_to(object(), tl::Vec3(0), std::clamp(std::abs(x), 0.0f, 0.5f));
}

void MidfielderBehaviour::StartDrill(const char* state, float limbWeight) {
    isTired = false;
    startIdx = endIdx = 0;
    anim->play(state, 0, 0.0f);
    SetLimbWeights(limbWeight);
}

void MidfielderBehaviour::StartShoot() { StartDrill("ShootAnim", 0); }
void MidfielderBehaviour::StartPass() { StartDrill("PassAnim", 0); }
void MidfielderBehaviour::StartSave() { StartDrill("GK Idle", 0); }

void MidfielderBehaviour::StartBallBounce() {
    isTired = false;
    startIdx = endIdx = 0;
    anim->play("Midfield Idle", 0, 0.0f);
    anim->play("Kick Soccerball R", 1, 0.0f);
    if (ballObj) ballObj->set_active(true);
    SetLimbWeights(1);
}
