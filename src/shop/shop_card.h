#pragma once
// One offer of the shop: a player of one position with his rolled price and rating
// range. A click opens the shop's buy prompt; an accepted purchase takes the coins and
// puts the player in the user's hand. A slot whose position has nobody left to sign shows
// the unavailable mark instead.
#include <memory>
#include <string>

#include "core/card_data.h"
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ShopCard : public tl::ComponentT<ShopCard> {
public:
    tl::Ref<tl::Text> cardNameText;
    tl::Ref<tl::Text> cardValueText;
    tl::Ref<tl::Text> overallText;
    tl::Ref<tl::Image> cardPic;
    tl::Ref<tl::Image> cardPos;
    tl::Ref<tl::Image> cardBg;
    tl::Ref<tl::Button> buyButton;
    tl::Ref<tl::Object> cardUnavailableImg;
    int cardValue = 0;
    std::string cardName;
    int overall = 0;
    int savedIndex = 0;

    void on_create() override;

    void SetCard(CardData& cardData);
    void SetCardUnbuyable(int posIndex, int index);
    // Bound to the card's own button.
    void CardClicked();
    void BuyCard();
    void ChangeCardTransperancy(float value);

    // The price before the win multiplier: a roll within the position's band; strikers
    // come free while the tutorial runs.
    static int RollBasePrice(PositionEnum position, bool tutorialComplete);
};
