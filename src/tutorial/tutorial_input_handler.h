#pragma once
// One step of the first-run tutorial: waits for a press near the highlighted area, does
// what it asks of the user on the user's behalf, and moves the tutorial on.
#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/pointer.h"

class TutorialInputHandler : public tl::ComponentT<TutorialInputHandler>, public tl::PointerHandler {
public:
    // The kind of step: one flag is set per step.
    bool checkForShop = false;
    bool buyFromShop = false;
    bool buyFromShop2 = false;
    bool openBench = false;
    bool dragCard = false;
    bool openTrainUI = false;
    bool goToTrain = false;
    bool startTrain = false;
    bool clickAllPlayers = false;
    bool selectFromAll = false;
    bool sideButtons = false;
    bool goBack = false;
    bool readyForMatch = false;
    bool matchClick = false;
    bool changeStateInstant = false;
    bool endGame = false;
    bool finalState = false;
    tl::Ref<tl::Object> fingerToGo;
    bool isDragging = false;
    bool cardCanBeInteracted = true;

    void on_start() override;
    void update() override;
    uint32_t pointer_events() const override { return static_cast<uint32_t>(tl::PointerEventType::Down); }
    void on_pointer_down(tl::PointerEvent& event) override;

    // A press counts when it lies closer than `radius` pixels to the highlighted area.
    static bool Within(tl::Vec2 press, tl::Vec3 area, float radius);

private:
    void AdvanceAfter(float seconds, bool thenDragDemo = false);
    void CompleteTutorial();
};
