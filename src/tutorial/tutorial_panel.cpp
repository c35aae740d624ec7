#include "tutorial/tutorial_panel.h"

#include "core/level_manager.h"
#include "team/side_panels_parent.h"

tl::Ref<TutorialPanel> TutorialPanel::instance;

void TutorialPanel::TakeStepParts() {
    tl::Object& step = *object().child(tutorialState);
    currentArea = step.child(0)->get_component<tl::Image>();
    currentFinger = step.child(1)->get_component<tl::Image>();
    currentText = step.child(2)->get_component<tl::Text>();
}

void TutorialPanel::on_start() {
    tutorialState = LevelManager::instance->gameData->lastTutorialState;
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
