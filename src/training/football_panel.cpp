/*
 * Runs the training screen: it shows the chosen card, swaps the 3D models and animates experience
 * and level-ups. SwapPlayer picks the neighbour in the select list, SameStuff moves the models or
 * the stadium, and SetFieldCard makes the new card current and schedules its effort input.
 * Experience arrives from the balls through UpdateExpUI, CreateLevelUpText and UpdateUIDatas, in
 * that order. savedIndex ties it together: it picks both the roster card and the model, so it must
 * change only after the old model has been dealt with.
 */
#include "platform/ui/sprite.h"
#include "platform/core/service.h"
#include "training/football_panel.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "core/football_input_blocker_panel.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "rewards/cash_panel.h"
#include "rewards/coin_rewards.h"
#include "team/player_bar.h"
#include "team/player_select_ui.h"
#include "training/camera_controller.h"
#include "training/field_card.h"
#include "training/game_field.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"

thread_local tl::Ref<FootballPanel> FootballPanel::instance;

namespace {
// Attackers and midfielders stand turned by 180 degrees; the other positions keep a rotation of
// zero.
bool faces_camera(PositionEnum p) { return p == PositionEnum::Atk || p == PositionEnum::Mid; }
MidfielderBehaviour& performer(tl::Object& model) { return *model.child(0)->get_component<MidfielderBehaviour>(); }
tl::Object& model_at(int index) { return *Player::instance->playerModels.at(static_cast<size_t>(index)); }
}  // namespace

// The widgets are found by child index, so reordering the children in the scene breaks these
// lookups.
void FootballPanel::on_create() {
    instance = this;
    tl::Object& bars = *object().child(0)->child(0);
    expFillImg = bars.child(0)->child(0)->get_component<tl::Image>();
    levelText = expFillImg->object().child(0)->get_component<tl::Text>();
    posImg = bars.child(3)->child(0)->get_component<tl::Image>();
    overallText = bars.child(3)->child(1)->get_component<tl::Text>();
    middleBar = object().child(3);
    tapToTrainObj = object().child(6);
    levelText->set_text("Lv. 1");
    expFillImg->set_fill_amount(0);
}

void FootballPanel::SetFieldCard(const std::shared_ptr<CardData>& cardData, bool instantStadMove,
                                 float startPlayerInputDelay, bool susModelActive) {
    inUse = true;
    // Stopping the input is not enough by itself: a start still waiting here would fire later and
    // begin training with the new savedIndex.
    inputStartTween.kill();
    Player::instance->StopInputTween(false, 0);
    // Taken before savedIndex changes, because this is the model whose drill has to be cancelled.
    tl::Object& previous = model_at(savedIndex);
    performer(previous).CancelTraining();
    savedIndex = cardData->indexInManager;
    savedIndexInSelectUI = cardData->indexInSelectUI;
    if (fieldCard) fieldCard->SetCard(*cardData);
    tl::Object& model = model_at(savedIndex);
    if (susModelActive) {
        // Hiding comes before showing: when the same card is set again both names mean one model,
        // and it must end up active.
        previous.set_active(false);
        model.set_active(true);
    }
    const bool keeper = cardData->playPos == PositionEnum::GK;
    if (instantStadMove) {
        GameField& field = *GameField::instance;
        field.stadObj->set_position(
            field.fieldToGoPositions.at(static_cast<size_t>(cardData->playPos))->position());
        model.set_euler(faces_camera(cardData->playPos) ? tl::Vec3(0, 180, 0) : tl::Vec3(0));
        CameraController::instance->ChangeCameraFov(keeper ? 100.0f : 60.0f, true);
    } else {
        CameraController::instance->ChangeCameraFov(keeper ? 100.0f : 60.0f, false);
    }
    // A hold left by the previous card's level-up would make UpdateExpUI store the new value
    // without drawing it.
    waitForExpReset = false;
    UpdateExpUI(0, static_cast<float>(cardData->currentExp) / static_cast<float>(cardData->maxExp), 0);
    levelText->set_text("Lv. " + std::to_string(cardData->currentLevel));
    overallText->set_text(std::to_string(cardData->overall));
    posImg->set_sprite(LevelManager::instance->posSprite.at(static_cast<size_t>(cardData->playPos)));
    if (cardData->currentLevel == cardData->maxLevel) levelText->set_text("Lv. MAX.");
    performer(model).PlayAnim("CardIdle");
    tl::Ref<FootballPanel> self = this;
    inputStartTween = tl::delay(startPlayerInputDelay, [self] {
                          if (self) Player::instance->StartInputTween(self->savedIndex);
                      }).bind(object());
}

// While a level-up holds the bar, a call only stores its end value, and the running tween's
// completion then animates from full to the latest one. An end within 0.01 of full is stored as 0:
// with 9 of 10 experience and 1 gained, the bar fills to 1 and then runs back to 0.
void FootballPanel::UpdateExpUI(float startVal, float endVal, float delay) {
    lastEndVal = std::abs(endVal - 1.0f) < 0.01f ? 0.0f : endVal;
    if (!waitForExpReset) {
        expTween.kill();
        tl::Ref<FootballPanel> self = this;
        expTween = tl::animate(startVal, endVal, 0.25f, [self](float v) {
                       if (self) self->expFillImg->set_fill_amount(v);
                   })
                       .delay(delay)
                       .on_complete([self] {
                           if (!self || !self->waitForExpReset) return;
                           self->waitForExpReset = false;
                           self->UpdateExpUI(1, self->lastEndVal, 0);
                       })
                       .bind(object());
    }
    PlayerSelectUI::instance->UpdatePanel();
}

void FootballPanel::UpdateUIDatas(const CardData& cardData) {
    // The small card beside the bar shows the rating that just rose, like the header.
    if (fieldCard) fieldCard->SetCard(cardData);
    // The maximum level does not request a reset, so the bar stays full.
    if (cardData.currentLevel == cardData.maxLevel) {
        expFillImg->set_fill_amount(1);
        overallText->set_text(std::to_string(cardData.overall));
        levelText->set_text("Lv. MAX.");
        return;
    }
    // True only if the caller has not yet taken the old maximum off the experience; the flag set
    // here makes the fill tween restart the bar when it ends.
    if (cardData.currentExp >= cardData.maxExp) {
        waitForExpReset = true;
        overallText->set_text(std::to_string(cardData.overall));
        levelText->set_text("Lv. " + std::to_string(cardData.currentLevel));
    }
    PlayerSelectUI::instance->UpdatePanel();
}

// Pays for the card at savedIndex, so the card levelling up must be the one on show. The roll is
// multiplied by the level before the rise and by the match count: a roll of 4 at level 3 with a
// count of 2 pays 24.
void FootballPanel::CreateLevelUpText() {
    tl::Object& label = tl::engine().instantiate(*LevelManager::instance->levelUpText, middleBar->position(),
                                                 tl::Quat(1, 0, 0, 0), &*middleBar);
    label.set_local_position({0, 500, 0});
    CardData& trained = *LevelManager::instance->allCards->at(static_cast<size_t>(savedIndex));
    const int reward = tl::engine().random().range(coin_rewards::kLevelUpLowest, coin_rewards::kLevelUpHighest + 1) *
                       trained.currentLevel * GameManager::MatchWonCount();
    trained.addCashWhenBack = true;
    CashPanel::SetCoin(reward);
    CashPanel::instance->CashTextAnimate(0.25f);
    AudioManager::Play(AudioClipName::Upgrade);
    label.child(0)->child(0)->get_component<tl::Text>()->set_text(std::to_string(reward) + "<sprite=0>");
    // The level he is about to reach (the record still holds the old one).
    if (label.child_count() > 2) {
        const int reached = trained.currentLevel + 1;
        label.child(2)->get_component<tl::Text>()->set_text(
            reached >= trained.maxLevel ? std::string("Lv. MAX.") : "Lv. " + std::to_string(reached));
    }
    // Completing, unlike killing, runs the earlier label's end step, so that label still goes on
    // to shrink and be destroyed.
    levelTextTween.complete();
    tl::Ref<tl::Object> ref = label;
    tl::Ref<FootballPanel> self = this;
    levelTextTween = tl::scale_to(label, tl::Vec3(2), 1.75f).ease(tl::Ease::InOutSine).on_complete([ref, self] {
        if (!ref || !self) return;
        self->levelTextTween = tl::scale_to(*ref, tl::Vec3(0), 0.8f).on_complete([ref] {
            if (ref) tl::engine().destroy(*ref);
        });
    });
}

void FootballPanel::SwapPlayer(bool right) {
    FootballInputBlockerPanel::instance->blockImage().set_pointer_target(true);
    AudioManager::Play(AudioClipName::ButtonSound);
    Player::instance->StopInputTween(false, 0);
    // The place in the list is read from the card again, so the step starts from where its bar
    // stands now.
    const auto& trained = LevelManager::instance->allCards->at(static_cast<size_t>(savedIndex));
    savedIndexInSelectUI = trained->indexInSelectUI;
    auto& bars = PlayerSelectUI::instance->barsInPanel;
    const int count = static_cast<int>(bars.size());
    if (count == 0) return;
    const std::shared_ptr<CardData> current = bars.at(static_cast<size_t>(savedIndexInSelectUI))->savedData;
    tl::Object& currentModel = model_at(current->indexInManager);
    // The list wraps at both ends: with five bars, right from 4 gives 0 and left from 0 gives 4.
    int next = savedIndexInSelectUI + (right ? 1 : -1);
    if (next >= count) next = 0;
    if (next < 0) next = count - 1;
    SameStuff(currentModel, current, next, right);
}

// Players of the same position slide past each other while the stadium stays. For different
// positions the slides are finished at once and the stadium moves instead. The input delay passed
// to SetFieldCard, 0.5 or 1 second, matches the length of the movement.
void FootballPanel::SameStuff(tl::Object& firstPlayer, const std::shared_ptr<CardData>& firstPlayerData,
                              int nextPlayerToGetIndex, bool right) {
    GameField& field = *GameField::instance;
    tl::Object& out = *field.spawnPositions.at(right ? 0 : 2);
    tl::Object& centre = *field.spawnPositions.at(1);
    tl::Object& in = *field.spawnPositions.at(right ? 2 : 0);
    tl::Ref<tl::Object> first = firstPlayer, centreRef = centre;
    tl::Tween slideOut = tl::move_to(firstPlayer, out.position(), 0.5f).ease(tl::Ease::InOutSine).on_complete(
        [first, centreRef] {
            // The outgoing model is left at the centre, unrotated and hidden, which is the state a
            // later swap starts from.
            if (!first || !centreRef) return;
            first->set_position(centreRef->position());
            first->set_euler(tl::Vec3(0));
            first->set_active(false);
        });

    const std::shared_ptr<CardData> next =
        PlayerSelectUI::instance->barsInPanel.at(static_cast<size_t>(nextPlayerToGetIndex))->savedData;
    tl::Object& nextModel = model_at(next->indexInManager);
    nextModel.set_active(true);
    nextModel.set_position(in.position());
    const bool samePosition = next->playPos == firstPlayerData->playPos;
    // Input is released here only for equal positions. Otherwise the forced completion below would
    // lift the block before the stadium has arrived.
    tl::Tween slideIn =
        tl::move_to(nextModel, centre.position(), 0.5f).ease(tl::Ease::InOutSine).on_complete([samePosition] {
            if (samePosition && FootballInputBlockerPanel::instance) FootballInputBlockerPanel::instance->StopBlock();
        });

    if (samePosition) {
        // The models are switched on and off here, so the last argument keeps SetFieldCard from
        // hiding the outgoing one in the middle of its slide.
        SetFieldCard(next, false, 0.5f, false);
        if (faces_camera(next->playPos)) nextModel.set_euler({0, 180, 0});
        return;
    }
    slideOut.complete();
    slideIn.complete();
    const bool toFront = faces_camera(next->playPos), fromFront = faces_camera(firstPlayerData->playPos);
    if (toFront && !fromFront) {
        tl::rotate_to(nextModel, tl::Vec3(0, 180, 0), 0.5f);
    } else if (toFront && fromFront) {
        nextModel.set_euler({0, 180, 0});
    } else if (!toFront && fromFront) {
        // Starts from the outgoing player's facing, so that the turn to zero is seen rather than
        // skipped.
        nextModel.set_euler({0, 180, 0});
        tl::rotate_to(nextModel, tl::Vec3(0), 0.5f);
    }
    firstPlayer.set_active(false);
    SetFieldCard(next, false, 1.0f, false);
    tl::move_to(*field.stadObj, field.fieldToGoPositions.at(static_cast<size_t>(next->playPos))->position(), 1.0f)
        .ease(tl::Ease::InOutSine)
        .on_complete([] {
            if (FootballInputBlockerPanel::instance) FootballInputBlockerPanel::instance->StopBlock();
        });
}

void FootballPanel::ExitTraining() {
    inUse = false;
    inputStartTween.kill();
    Player::instance->StopInputTween(false, 0);
    AudioManager::Play(AudioClipName::ButtonSound);
    TransitionUI::instance->ChangeScene(false);
}

void FootballPanel::CloseTapObject() { tapToTrainObj->set_active(false); }
