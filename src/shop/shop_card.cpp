#include "shop/shop_card.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "rewards/cash_panel.h"
#include "shop/new_shop_panel.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/player_select_ui.h"
#include "training/player.h"

// Parts are found by child position, so the card's layout must keep this order: background, name,
// rating, position and picture under the face, then the price text under the second child.
void ShopCard::on_create() {
    tl::Object& face = *object().child(0);
    cardBg = face.child(0)->get_component<tl::Image>();
    cardNameText = face.child(1)->get_component<tl::Text>();
    overallText = face.child(2)->get_component<tl::Text>();
    cardPos = face.child(3)->get_component<tl::Image>();
    cardPic = face.child(4)->get_component<tl::Image>();
    cardValueText = object().child(1)->child(0)->get_component<tl::Text>();
    cardUnavailableImg = object().child(2);
    buyButton = object().get_component<tl::Button>();
}

namespace {

// A player's base price by position, before the win multiplier: a roll from the lower
// figure up to the higher, which it never reaches. A midfielder or a defender is the
// signing a new squad can soon pay for; strikers and keepers, two slots for five offers
// and one for two, cost what keeps the shop stocked for a couple of hours of play.
struct PriceRange {
    int lowest, beyond;
};
constexpr PriceRange kBasePrices[4] = {
    {800, 900},    // striker
    {300, 350},    // midfielder
    {300, 350},    // defender
    {1200, 1300},  // keeper
};

}  // namespace

int ShopCard::RollBasePrice(PositionEnum position, bool tutorialComplete) {
    // Strikers come free while the first-run guide signs one.
    if (position == PositionEnum::Atk && !tutorialComplete) return 0;
    const PriceRange& p = kBasePrices[static_cast<size_t>(position)];
    return tl::engine().random().range(p.lowest, p.beyond);
}

void ShopCard::SetCard(CardData& cardData) {
    const LevelManager& level = *LevelManager::instance;
    // The win count multiplies the base, so a midfielder rolled at 220 costs 660 at a count of 3,
    // while a base of 0 stays 0.
    cardValue = RollBasePrice(cardData.playPos, level.gameData->tutorialComplete) * GameManager::MatchWonCount();

    // The offer is a little better than the squad's average, so a purchase always helps.
    const int average = Player::instance->CalculateOwnedCardsPowerAverage();
    // An average of 70 and a roll of 3 give a rating of 73 and a maxExp of 730; the clamp turns 97
    // + 5 into 99.
    const int rolled = std::clamp(average + tl::engine().random().range(1, 5), 0, 99);
    cardData.currentLevel = rolled;
    cardData.overall = rolled;
    cardData.maxExp = rolled * 10;
    overall = rolled;
    overallText->set_text(std::to_string(average + 1) + " - " + std::to_string(average + 5));

    ChangeCardTransperancy(1);
    buyButton->set_interactable(true);
    cardName = cardData.cardName;
    cardNameText->set_text(cardName);
    cardValueText->set_text(std::to_string(cardValue));
    // BuyCard looks the player up in allCards by this index, so it must be the record's place in
    // that list.
    savedIndex = cardData.indexInManager;
    cardPos->set_sprite(level.posSprite.at(static_cast<size_t>(cardData.playPos)));
    cardPic->set_sprite(level.cardSprites.at(static_cast<size_t>(cardData.indexInManager)));
}

void ShopCard::SetCardUnbuyable(int posIndex, int index) {
    const LevelManager& level = *LevelManager::instance;
    ChangeCardTransperancy(1);
    cardUnavailableImg->set_active(true);
    cardValue = 0;
    cardNameText->set_text("Unavailable!");
    cardValueText->set_text("0");
    overallText->set_text("?");
    buyButton->set_interactable(false);
    cardPos->set_sprite(level.posSprite.at(static_cast<size_t>(posIndex)));
    if (index >= 0 && index < static_cast<int>(level.cardSprites.size()))
        cardPic->set_sprite(level.cardSprites[static_cast<size_t>(index)]);
}

void ShopCard::CardClicked() { NewShopPanel::instance->OpenBuyPrompt(*this); }

void ShopCard::BuyCard() {
    GameManager::TotalCoin(GameManager::TotalCoin() - cardValue);
    CashPanel::instance->CashTextAnimate(0.25f);
    buyButton->set_interactable(false);
    ChangeCardTransperancy(0.5f);

    LevelManager& level = *LevelManager::instance;
    CardPanel& hand = *CardPanel::instance;
    tl::Object& content = hand.scrollRect->content->object();
    tl::Object& clone = tl::engine().instantiate(*level.card, content.position(), tl::Quat(1, 0, 0, 0), &content);
    Card& card = *clone.get_component<Card>();
    // The new card points at the same record as allCards, so the ownership mark set below is seen
    // through both.
    const std::shared_ptr<CardData>& data = level.allCards->at(static_cast<size_t>(savedIndex));
    card.cardData = data;
    data->isOwnedByPlayer = true;
    card.isOnCardPanel = true;
    card.SetCard();

    hand.cardsInContent.push_back(card);
    hand.SortList(true);
    Player::instance->ownedCards.push_back(card);
    PlayerSelectUI::instance->AddToPanel(data);
    PlayerSelectUI::instance->UpdatePanel();
}

void ShopCard::ChangeCardTransperancy(float value) {
    cardNameText->set_alpha(value);
    overallText->set_alpha(value);
    cardPos->set_alpha(value);
    cardPic->set_alpha(value);
    cardBg->set_alpha(value);
}
