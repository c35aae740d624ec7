#include "tutorial/tutorial_panel.h"

#include <string>

#include "core/level_manager.h"
#include "platform/core/log.h"
#include "team/side_panels_parent.h"
#include "tutorial/tutorial_input_handler.h"

thread_local tl::Ref<TutorialPanel> TutorialPanel::instance;

int TutorialPanel::ResumeStep(const GameData& data, int stepCount) {
    const int stored = data.lastTutorialState;
    if (stored >= 0 && stored < stepCount) return stored;
    // A value no step has (a hand-edited or damaged file): start over, or after the match
    // if the record says the tutorial had already left for it.
    const int step = data.lastScene != 0 && stepCount > 3 ? 3 : 0;
    tl::log("GameData.json: lastTutorialState " + std::to_string(stored) +
            " is not a tutorial step; the tutorial starts at step " + std::to_string(step));
    return step;
}

int TutorialPanel::StepFlagged(bool TutorialInputHandler::*flag) const {
    for (int i = 0; i < object().child_count(); ++i) {
        const auto* handler = object().child(i)->get_component<TutorialInputHandler>();
        if (handler && handler->*flag) return i;
    }
    return -1;
}

int TutorialPanel::StepAfterSigning(const CardData& signing) const {
    return StepFlagged(signing.lastPosIndex < 0 ? &TutorialInputHandler::openBench : &TutorialInputHandler::openTrainUI);
}

void TutorialPanel::TakeStepParts() {
    tl::Object& step = *object().child(tutorialState);
    currentArea = step.child(0)->get_component<tl::Image>();
    currentFinger = step.child(1)->get_component<tl::Image>();
    // The label may sit on the text box itself or inside it.
    currentText = step.child(2)->get_component_in_children<tl::Text>(true);
}

void TutorialPanel::on_start() {
    LevelManager& level = *LevelManager::instance;
    tutorialState = ResumeStep(*level.gameData, object().child_count());
    // A restart after the signing keeps him (the level manager kept the squad): the guide
    // goes on from where he stands.
    if (const int signing = level.FirstSigning(); signing >= 0) {
        const int step = StepAfterSigning(*level.allCards->at(static_cast<size_t>(signing)));
        if (step >= 0) tutorialState = step;
    }
    TakeStepParts();
    bgImg = object().get_component<tl::Image>();
    if (!SidePanelsParent::instance) {
        ChangeBgAlpha(0, false);
        return;
    }
    object().child(tutorialState)->set_active(true);
    SidePanelsParent& side = *SidePanelsParent::instance;
    side.shopBut->set_interactable(false);
    side.matchBut->set_interactable(false);
    side.benchBut->set_interactable(false);
}

void TutorialPanel::ChangeBgAlpha(float value, bool isRaycastTarget) {
    bgImg->set_color(bgImg->color().with_alpha(value));
    bgImg->set_pointer_target(isRaycastTarget);
}

void TutorialPanel::CloseCurrentTutorialState() {
    object().child(tutorialState)->set_active(false);
    ChangeBgAlpha(0, true);
}

void TutorialPanel::ChangeTutorialState() {
    ChangeBgAlpha(0.4f, true);
    object().child(tutorialState)->set_active(false);
    tutorialState += 1;
    // Running past the last step is an error of the overlay's data.
    object().child(tutorialState)->set_active(true);
    TakeStepParts();
}
