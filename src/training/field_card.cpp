/*
 * Fills a small card with one player's name, rating, position icon and picture, using parts that
 * are looked up by child order.
 */
#include "training/field_card.h"

#include "core/level_manager.h"
#include "training/football_panel.h"

void FieldCard::FindParts() {
    cardNameText = object().child(0)->get_component<tl::Text>();
    overallText = object().child(1)->get_component<tl::Text>();
    cardPos = object().child(2)->get_component<tl::Image>();
    cardPic = object().child(3)->get_component<tl::Image>();
}

void FieldCard::on_start() {
    FindParts();
    FootballPanel::instance->fieldCard = this;
}

void FieldCard::SetCard(const CardData& cardData) {
    // SetCard may be called before on_start has run, so the parts are found here if they are still
    // missing.
    if (!cardNameText) FindParts();
    overall = cardData.overall;
    savedIndex = cardData.indexInManager;
    cardNameText->set_text(cardData.cardName);
    overallText->set_text(std::to_string(overall));
    const LevelManager& level = *LevelManager::instance;
    cardPos->set_sprite(level.posSprite.at(static_cast<size_t>(cardData.playPos)));
    cardPic->set_sprite(level.cardSprites.at(static_cast<size_t>(cardData.indexInManager)));
}
