#pragma once
// The match ball: rolls ahead each time the runner's body touches it, and is shot at goal
// by the first touch after it has passed the shooting zone.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween.h"

class MAtchBall : public tl::ComponentT<MAtchBall> {
public:
    static thread_local tl::Ref<MAtchBall> instance;
    // The speed a touch gives the ball, and the force of the shot (world axes).
    static constexpr float kTouchSpeed = 4;
    static constexpr float kShotForce[3] = {170, 140, 1000};

    float speed = 0;  // units per second along the ball's forward axis
    tl::Tween myTw;
    tl::Tween ballRotTw;  // the spin of the visible ball, child 0
    bool shootable = false;
    tl::Ref<tl::Rigidbody> rb;
    tl::Vec3 myFirstPos{0};

    void on_create() override;
    void update() override;
    void on_trigger_enter(tl::Object& other) override;

    void BallMove();
    void StartBallRot();
    void StopBallRot();
    void ResetAllGame();
};
