/*
 * Fills the popup from a tapped card and animates it open and shut. SetCard copies the card's
 * data, places the popup over it and calls OpenCard, which blocks input, shows the 3D model and
 * grows the popup while moving it to the side panels' parent. CloseCard runs the movement back to
 * the card, and CloseCompleted then releases the input block and hides the popup. Pressing train
 * sets goingTraining, which makes that last step leave the model active.
 */
#include "training/training_card.h"

#include <array>

#include "audio/audio_manager.h"
#include "core/input_blocker_panel.h"
#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/side_panels_parent.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"

// The parts are found by child index, so the popup's children must keep this order.
void TrainingCard::on_create() {
    cardBg = object().get_component<tl::Image>();
    cardNameText = object().child(0)->get_component<tl::Text>();
    overallText = object().child(1)->get_component<tl::Text>();
    cardPos = object().child(2)->get_component<tl::Image>();
    cardRender = object().child(3)->get_component<tl::RawImage>();
    closeButton = object().child(4)->get_component<tl::Button>();
    cardPic = object().child(5)->get_component<tl::Image>();
}

void TrainingCard::on_start() {
    closeButton->set_interactable(false);
    ChangeCardTransperancy(true, true);
    object().set_local_scale(tl::Vec3(0));
    Player::instance->trainingCard = this;
}

void TrainingCard::SetCard(Card& senderCard) {
    lastCard = senderCard;
    lastData = senderCard.cardData;
    object().set_position(senderCard.object().position());
    object().set_local_scale(tl::Vec3(1));
    cardNameText->set_text(lastData->cardName);
    overall = lastData->overall;
    overallText->set_text(std::to_string(overall));
    // Must be set before OpenCard, which uses it to pick the 3D model.
    savedIndex = lastData->indexInManager;
    const LevelManager& level = *LevelManager::instance;
    cardPos->set_sprite(level.posSprite.at(static_cast<size_t>(lastData->playPos)));
    cardPic->set_sprite(level.cardSprites.at(static_cast<size_t>(lastData->indexInManager)));
    OpenCard();
}

void TrainingCard::OpenCard() {
    isOpen = true;
    ChangeCardTransperancy(true, false);
    InputBlockerPanel::instance->StartBlock();
    tl::Object& model = *Player::instance->playerModels.at(static_cast<size_t>(savedIndex));
    model.set_active(true);
    model.child(0)->get_component<MidfielderBehaviour>()->PlayAnim("CardIdle");
    scaleTween.kill();
    scaleTween = tl::scale_to(object(), tl::Vec3(5), 0.5f).ease(tl::Ease::InOutSine);
    moveTween.kill();
    tl::Ref<TrainingCard> self = this;
    // The close button is enabled on arrival, so a press on it cannot start closing halfway
    // through the growth.
    moveTween = tl::move_to(object(), SidePanelsParent::instance->object().parent()->position(), 0.5f)
                    .ease(tl::Ease::InOutSine)
                    .on_complete([self] {
                        if (!self) return;
                        InputBlockerPanel::instance->goBackBut->set_interactable(true);
                        self->closeButton->set_interactable(true);
                    });
}

void TrainingCard::PlaySound() { AudioManager::Play(AudioClipName::CardPop); }

void TrainingCard::CloseCard(bool instant) {
    closeButton->set_interactable(false);
    isOpen = false;
    scaleTween.kill();
    scaleTween = tl::scale_to(object(), tl::Vec3(1), 0.5f).ease(tl::Ease::InOutSine);
    // The opening move must end here, or its completion would enable the close button again during
    // the close.
    moveTween.kill();
    tl::Ref<TrainingCard> self = this;
    // Home is read at closing time, so the popup returns to where the card is now; without a card
    // it shrinks in place.
    const tl::Vec3 home = lastCard ? lastCard->object().position() : object().position();
    moveTween = tl::move_to(object(), home, 0.5f).ease(tl::Ease::InOutSine).on_complete([self] {
        if (self) self->CloseCompleted();
    });
    if (instant) {
        scaleTween.complete();
        moveTween.complete();
    }
}

void TrainingCard::CloseCompleted() {
    // The flag covers one close: it is read here, then cleared, so the next ordinary close hides
    // the model again.
    if (!goingTraining) Player::instance->playerModels.at(static_cast<size_t>(savedIndex))->set_active(false);
    goingTraining = false;
    InputBlockerPanel::instance->StopBlock();
    object().set_local_scale(tl::Vec3(0));
    ChangeCardTransperancy(true, true);
    if (lastCard) lastCard->ChangeCardTransperancy(true, false);
    CardPanel::instance->scrollRect->horizontal = true;
}

void TrainingCard::ChangeCardTransperancy(bool instant, bool toZero) {
    // The picture keeps its own alpha; the other five graphics switch together.
    struct Part {
        tl::Ref<tl::Graphic> graphic;
        tl::Color color;
    };
    const std::array<tl::Ref<tl::Graphic>, 5> graphics = {
        tl::Ref<tl::Graphic>(cardNameText.get()), tl::Ref<tl::Graphic>(overallText.get()),
        tl::Ref<tl::Graphic>(cardPos.get()), tl::Ref<tl::Graphic>(cardRender.get()),
        tl::Ref<tl::Graphic>(cardBg.get())};
    std::array<Part, 5> parts;
    for (size_t i = 0; i < 5; ++i) parts[i] = {graphics[i], graphics[i] ? graphics[i]->color() : tl::Color()};
    // With toZero the alpha runs from 1 to 0, otherwise from 0 to 1, whatever alpha the graphics
    // have now; parts keeps each colour as captured at the call.
    const float from = toZero ? 1.0f : 0.0f;
    colorTween.kill();
    colorTween = tl::animate(from, 1.0f - from, 0.5f, [parts](float v) {
                     for (const Part& p : parts)
                         if (p.graphic) p.graphic->set_color(p.color.with_alpha(v));
                 }).bind(object());
    if (instant) colorTween.complete();
}

void TrainingCard::TrainButton() {
    // Set before the scene change, so a close from here on keeps the model active.
    goingTraining = true;
    TransitionUI::instance->savedData = lastData;
    TransitionUI::instance->ChangeScene(false);
}
