/*
 * Runs the end of a won level: VictoryCase waits, Open shows the panel with the level's total, and
 * one of the two button handlers pays out through Collect, which moves the level on and reloads
 * the scene. The collect button's interactable flag doubles as the record that the reward was
 * taken: Collect clears it, and Open does nothing once it is cleared.
 */
#include "platform/core/service.h"
#include "rewards/victory_panel.h"

#include <string>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/tween/tween.h"
#include "rewards/bonus.h"
#include "rewards/cash_panel.h"
#include "rewards/lose_panel.h"
#include "training/input_panel.h"

thread_local tl::Ref<VictoryPanel> VictoryPanel::instance;

void VictoryPanel::on_create() {
    instance = this;
    tl::Object& content = *object().child(0);
    nextButton = content.child(2)->get_component<tl::Button>();
    collectButton = content.child(2)->child(2)->get_component<tl::Button>();
    scoreText = content.child(3)->get_component<tl::Text>();
}

void VictoryPanel::update() {
    if (tl::service<tl::Input>().key_down(tl::Key::V)) VictoryCase(0.9f);
}

void VictoryPanel::VictoryCase(float delay) {
    tl::Ref<VictoryPanel> self = this;
    // The conditions for opening are tested when the delay ends, not here; of several pending
    // openings, the first to succeed stops the others with kill_all_tweens.
    tl::delay(delay, [self] {
        if (self) self->Open();
    });
}

void VictoryPanel::Open() {
    // Opening stops every animation, a pending reload too: a second opening after
    // collecting, or one over the loss panel, would strand the player.
    if (!collectButton->interactable()) return;
    if (LosePanel::instance && LosePanel::instance->object().child(0)->active_self()) return;
    tl::kill_all_tweens();
    // The stopped animations include the one that brings a training's game speed back.
    tl::engine().time().time_scale = 1;
    // Has to follow kill_all_tweens, which would stop this pulse and count as well.
    CashTextAnimate(0.25f);
    AudioManager::Play(AudioClipName::VictoryPanelOpen);
    if (InputPanel::instance) InputPanel::instance->object().set_active(false);
    tl::Object& content = *object().child(0);
    content.set_active(true);
    content.child(2)->child(2)->get_component<tl::Text>()->set_text(
        "COLLECT " + std::to_string(LevelManager::instance->FindTotalScore()));
    tl::Object& badge = *content.child(1);
    tl::Ref<tl::Object> badgeRef = badge;
    tl::scale_to(badge, 12.0f, 0.2f).on_complete([badgeRef] {
        if (badgeRef) tl::scale_to(*badgeRef, 10.0f, 0.2f);
    });
}

void VictoryPanel::CashTextAnimate(float duration) {
    tl::Object& label = scoreText->object();
    tl::Ref<tl::Object> labelRef = label;
    tl::scale_to(label, 1.1f, 0.25f).on_complete([labelRef] {
        if (labelRef) tl::scale_to(*labelRef, 1.0f, 0.3f);
    });
    const int score = LevelManager::instance->FindTotalScore();
    tl::Ref<tl::Text> text = scoreText;
    tl::animate(score, score, duration, [text](int v) {
        if (text) text->set_text(std::to_string(v));
    }).bind(label);
}

void VictoryPanel::Collect(bool withBonus) {
    // The bonus is the whole reward, not an addition to the level's total; without a meter the
    // total is paid.
    const int reward = withBonus && Bonus::instance ? Bonus::instance->multiplyCoin
                                                    : LevelManager::instance->FindTotalScore();
    GameManager::TotalCoin(GameManager::TotalCoin() + reward);
    collectButton->set_interactable(false);
    nextButton->set_interactable(false);
    GameManager::Level(GameManager::Level() + 1);
    const int n = static_cast<int>(LevelManager::instance->levelAsset->levelPrefabs.size());
    const int level = GameManager::Level();
    // The level has already been raised here. With 10 level prefabs, finishing level 5 makes it 6
    // and stores 4; finishing level 11 makes it 12, and as 11 > 10 the random level is stored as
    // the previous one and then reset to 0.
    if (level - 1 > n) {
        GameManager::PreviousLevel(GameManager::RandomLevel());
        GameManager::RandomLevel(0);
    } else {
        GameManager::PreviousLevel(level - 2);
    }
    // Comes after the balance was raised, because the label's count takes its target from the
    // balance.
    CashPanel::instance->SendImage(scoreText->object(), withBonus ? 50 : 30, scoreText->object().position());
    if (withBonus && Bonus::instance) Bonus::instance->AnimPause();
    // Leaves time for the coins, whose two legs take at most 1.0 + 0.5 = 1.5 seconds.
    tl::delay(2.0f, [] { LevelManager::SaveAndReloadScene(); });
}

void VictoryPanel::CompleteButtonsHandleWithoutAdd() { Collect(false); }
void VictoryPanel::CompleteButtonsHandleWithAdd() { Collect(true); }
