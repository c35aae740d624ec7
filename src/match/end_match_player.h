#pragma once
// The user's runner in the match scene: runs towards the goal while a point is on, speeds
// up and tires while the screen is held, recovers while it is not, and is exhausted once
// his effort reaches six seconds.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

class EndMatchPlayer : public tl::ComponentT<EndMatchPlayer> {
public:
    static thread_local tl::Ref<EndMatchPlayer> instance;
    // Seconds of effort at which the sweat drips and at which the runner is exhausted.
    static constexpr float kSweatStamina = 4;
    static constexpr float kExhaustedStamina = 6;

    float speed = 0;       // set in the scene to the base speed; 0 from creation on
    float firstSpeed = 0;  // the base speed
    float myTapPow = 0;    // speed gained per second of holding
    tl::Ref<tl::Object> mySkin;
    tl::Ref<tl::MeshRenderer> mySkinMat;  // the skin's renderer: its own material reddens
    tl::Tween myTw;
    float stamina = 0;
    float dinlenmeHizi = 0;  // effort recovered per second of letting go
    tl::Ref<tl::ParticleSystem> dripWater;
    bool staminaPerf = false;
    bool once = false;
    tl::Ref<tl::Object> goalText;
    tl::Ref<tl::Object> ouchText;
    tl::Ref<tl::Object> arrow;
    tl::Vec3 myFirstPos{0};
    tl::Ref<tl::Image> radialImg;

    void on_create() override;
    void on_start() override;
    void update() override;

    void StartMatch();
    void TapTap();
    void ResetterStamina();
    void Resetter();
    // Sets the scene up for the next point.
    void ResetAllGame();

private:
    void SweatAndExhaustion();
};
