#pragma once
// The full-screen transition of each scene, and the work done while the screen is
// covered: into and out of training, off to the match, between the points of a match,
// back from the match with the result booked; and the match reward when the management
// screen opens after a win.
#include <memory>
#include <string>

#include "core/card_data.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"

class TransitionUI : public tl::ComponentT<TransitionUI> {
public:
    static thread_local tl::Ref<TransitionUI> instance;
    static inline const std::string DoTransition = "DoTransition";
    static inline const std::string DoTransition2 = "DoTransition2";
    static inline const std::string InstantBall = "InstantBall";
    static inline const std::string InstantBall2 = "InstantBall2";

    std::shared_ptr<CardData> savedData;  // the card about to be trained
    bool xdSceneEvent = false;            // true in the match scene

    void on_create() override;
    void on_animation_event(const std::string& name) override;

    void ChangeScene(bool toMatchScene);
    void StartWithBigBall();
    void StartWithBigBall2();
    void DoTransitionWithoutChangeScene();
    void TransitionAnimEvent();
    void TransitionAnimEvent2();
    void MoneySendEvent();
    void ResetAllRotations();

private:
    void LoadSceneAfterDelay(int buildIndex);
    tl::Ref<tl::Animator> _animator;
    tl::Ref<tl::Object> UIMain;
};
