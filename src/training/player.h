#pragma once
// The management scene's squad controller: the owned cards, the 3D models, the card
// being dragged, the training card popup, and the hold-to-train effort input.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

class Card;
class TrainingCard;
class MidfielderBehaviour;

class Player : public tl::ComponentT<Player> {
public:
    tl::Ref<Card> selectedCard;
    tl::Ref<TrainingCard> trainingCard;
    static tl::Ref<Player> instance;
    std::vector<tl::Ref<Card>> ownedCards;
    std::vector<tl::Ref<tl::Object>> playerModels;
    int clickCount = 0;
    // Thirty steps fill the gauge in about three seconds of holding: long enough that
    // holding earns far more than leaving the screen alone, and that a rest now and
    // then earns more still.
    int maxClickCount = 30;
    bool rampTraining = false;
    bool cooling = false;
    bool currentlyTraining = false;

    void on_create() override;
    void update() override;
    void on_app_pause(bool paused) override;
    void on_app_focus(bool focused) override;
    void on_app_quit() override;

    void StartInputTween(int savedIdx);
    void StopInputTween(bool restart, float duration);
    int CalculateOwnedCardsPowerAverage();
    // True while a tired player rests, until his drill starts again or is stopped.
    bool Resting() const { return resting; }

private:
    // A save while a pitch card is lifted or on its way must not keep it off the pitch:
    // its record goes back to the slot it left. Runs before the level manager saves,
    // which is created after this controller and so hears the same event later.
    void PutMovingCardsBackForSave();
    void StartCooling();
    void EffortStep();
    tl::Ref<MidfielderBehaviour> modelToChange;
    tl::Ref<tl::MeshRenderer> matToChange;  // the trained model's skin
    int savedIndex = 0;
    bool resting = false;
    tl::Tween inputTween;
    tl::Tween colorTween;
    tl::Tween reduceClickTween;
};
