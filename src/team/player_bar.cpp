/*
 * Fills one list row from a CardData record and turns a tap on it into a change of training.
 * SetCard copies the record's numbers into the row, and PlayerSelectUI sorts by those copies, so
 * it must run again after the record changes. PromptTraining passes the row to PlayerSelectUI,
 * which calls ChangeTraining once the user accepts.
 */
#include "team/player_bar.h"

#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "team/player_select_ui.h"
#include "training/football_panel.h"
#include "training/player.h"

void PlayerBar::on_create() {
    // The parts are found by child order alone: picture, badge, name, rating and experience must
    // stay children 0 to 4 of the first child.
    tl::Object& parts = *object().child(0);
    cardPic = parts.child(0)->get_component<tl::Image>();
    posPic = parts.child(1)->get_component<tl::Image>();
    cardNameText = parts.child(2)->get_component<tl::Text>();
    cardOverall = parts.child(3)->get_component<tl::Text>();
    cardExp = parts.child(4)->get_component<tl::Text>();
    object().child(1)->set_active(false);
}

void PlayerBar::SetCard(const std::shared_ptr<CardData>& cardData) {
    isLocked = !cardData->isOwnedByPlayer;
    savedData = cardData;
    overall = cardData->overall;
    currentExp = cardData->currentExp;
    maxExp = cardData->maxExp;
    // Converted before dividing: 30 of 120 gives 0.25, where integer division would give 0.
    expRatio = static_cast<float>(currentExp) / static_cast<float>(maxExp);
    cardName = cardData->cardName;
    position = static_cast<int>(cardData->playPos);
    const LevelManager& level = *LevelManager::instance;
    posPic->set_sprite(level.posSprite.at(static_cast<size_t>(position)));
    cardPic->set_sprite(level.cardSprites.at(static_cast<size_t>(cardData->indexInManager)));
    if (isLocked) {
        cardNameText->set_text("?");
        cardOverall->set_text("?");
        cardExp->set_text("?");
        object().child(1)->set_active(true);
    } else {
        cardNameText->set_text(cardName);
        cardOverall->set_text(std::to_string(overall));
        cardExp->set_text(std::to_string(currentExp) + "/" + std::to_string(maxExp));
    }
}

void PlayerBar::PromptTraining() { PlayerSelectUI::instance->OpenTrainPrompt(*this); }

void PlayerBar::ChangeTraining() {
    FootballPanel& screen = *FootballPanel::instance;
    // While the training screen is in use the player is swapped in place, and the scene change
    // below is skipped.
    if (screen.InUse()) {
        screen.SetFieldCard(savedData, true, 0.25f, true);
        return;
    }
    // Opened from the squad screen: into training with this player, through the same
    // transition as the training card's TRAIN (which has his model on by then).
    Player::instance->playerModels.at(static_cast<size_t>(savedData->indexInManager))->set_active(true);
    TransitionUI::instance->savedData = savedData;
    TransitionUI::instance->ChangeScene(false);
}
