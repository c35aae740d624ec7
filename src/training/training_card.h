#pragma once
// The training card popup: a big copy of the tapped card that grows out of it, shows the
// player's 3D model in its card pose and offers the way into training.
#include <memory>

#include "core/card_data.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class Card;

class TrainingCard : public tl::ComponentT<TrainingCard> {
public:
    tl::Ref<tl::Text> cardNameText;
    tl::Ref<tl::Text> overallText;
    tl::Ref<tl::Image> cardPos;
    tl::Ref<tl::Image> cardBg;
    tl::Ref<tl::Image> cardPic;
    tl::Ref<tl::RawImage> cardRender;
    tl::Ref<tl::Button> closeButton;
    std::shared_ptr<CardData> lastData;
    bool isOpen = false;

    void on_create() override;
    void on_start() override;
    void SetCard(Card& senderCard);
    void ChangeCardTransperancy(bool instant, bool toZero);
    void OpenCard();
    void PlaySound();
    void CloseCard(bool instant);
    // Bound to the popup's train button.
    void TrainButton();

    bool isGoingTraining() const { return goingTraining; }
    int shownIndex() const { return savedIndex; }

private:
    void CloseCompleted();
    bool goingTraining = false;
    int overall = 0;
    int savedIndex = 0;
    tl::Tween colorTween;
    tl::Tween scaleTween;
    tl::Tween moveTween;
    tl::Ref<Card> lastCard;
};
