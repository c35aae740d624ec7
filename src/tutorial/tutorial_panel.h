#pragma once
// The tutorial overlay's root: a full-screen backdrop whose children are the steps,
// one shown at a time.
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class Card;
class CardData;
class GameData;
class TutorialInputHandler;

class TutorialPanel : public tl::ComponentT<TutorialPanel> {
public:
    static thread_local tl::Ref<TutorialPanel> instance;
    tl::Ref<tl::Text> currentText;
    tl::Ref<tl::Image> currentFinger;
    tl::Ref<tl::Image> currentArea;
    tl::Ref<tl::Image> bgImg;
    int tutorialState = 0;
    tl::Ref<Card> cardToTrain;

    void on_create() override { instance = this; }
    void on_start() override;
    void ChangeBgAlpha(float value, bool isRaycastTarget);
    void CloseCurrentTutorialState();
    void ChangeTutorialState();
    // The step to show first: the stored one, or where no step has that number, 0 (3 when
    // the record says a scene change happened), with one log line.
    static int ResumeStep(const GameData& data, int stepCount);

private:
    void TakeStepParts();
    // Where a guide that already holds its signing goes on: at the bench step while he
    // waits on the bench, at the step that opens his card once he is on the pitch; -1 when
    // the overlay has no such step.
    int StepAfterSigning(const CardData& signing) const;
    int StepFlagged(bool TutorialInputHandler::*flag) const;
};
