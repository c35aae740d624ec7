#pragma once
// The management scene's squad controller: the owned cards, the 3D models, the card
// being dragged, the training card popup, and the hold-to-train effort input.
#include <vector>

#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

class Card;
class CardData;
class TrainingCard;
class MidfielderBehaviour;

class Player : public tl::ComponentT<Player> {
public:
    tl::Ref<Card> selectedCard;
    tl::Ref<TrainingCard> trainingCard;
    static thread_local tl::Ref<Player> instance;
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

    void StartInputTween(int savedIdx);
    void StopInputTween(bool restart, float duration);
    int CalculateOwnedCardsPowerAverage();
    // True while a tired player rests, until his drill starts again or is stopped.
    bool Resting() const { return resting; }
    // The slot a record is saved with. A save while a pitch card is lifted or on its way
    // must not keep it off the pitch: it is saved on the slot it left, unless another card
    // has taken that one. Wherever it lands, the next save writes.
    int SlotToSave(const CardData& record) const;

private:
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
