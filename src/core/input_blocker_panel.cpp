/*
 * Blocks input by making an image catch the pointer, and closes the training card popup on
 * request. Both the image and the button start switched off, and no method here makes the button
 * interactable again, StopBlock included.
 */
#include "core/input_blocker_panel.h"

#include "training/player.h"
#include "training/training_card.h"

thread_local tl::Ref<InputBlockerPanel> InputBlockerPanel::instance;

void InputBlockerPanel::on_create() {
    instance = this;
    blockImg = object().get_component<tl::Image>();
    goBackBut = object().get_component<tl::Button>();
}

void InputBlockerPanel::on_start() {
    blockImg = object().get_component<tl::Image>();
    goBackBut = object().get_component<tl::Button>();
    blockImg->set_pointer_target(false);
    goBackBut->set_interactable(false);
}

void InputBlockerPanel::StartBlock() {
    blockImg->set_pointer_target(true);
    goBackBut->set_interactable(false);
}

void InputBlockerPanel::StopBlock() { blockImg->set_pointer_target(false); }

void InputBlockerPanel::CloseTrainCardUI() {
    // Without a player, a card or an open popup, the press does nothing and stays silent.
    if (!Player::instance || !Player::instance->trainingCard) return;
    TrainingCard& popup = *Player::instance->trainingCard;
    if (!popup.isOpen) return;
    popup.CloseCard(false);
    popup.PlaySound();
}
