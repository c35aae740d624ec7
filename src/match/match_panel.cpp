/*
 * Opens and closes the popup by scaling its body between 0 and 1 over half a second, with the
 * background image switched on only while it is open. OpenCloseUI flips the state, and the blocker
 * started at its top is released when the tween completes. The powers are read again from the
 * level's game data at each opening.
 */
#include "match/match_panel.h"

#include <string>

#include "audio/audio_manager.h"
#include "core/level_manager.h"
#include "core/transition_input_blocker.h"
#include "core/transition_ui.h"

thread_local tl::Ref<MatchPanel> MatchPanel::instance;

void MatchPanel::on_create() {
    instance = this;
    // The parts are found by position: child 0 is the body, its children 3 and 6 the two texts, so
    // reordering the scene breaks this.
    tl::Object& body = *object().child(0);
    bgRect = body.rect();
    ourScoreText = body.child(3)->get_component<tl::Text>();
    enemyScoreText = body.child(6)->get_component<tl::Text>();
    blackBgImg = object().get_component<tl::Image>();
    body.set_local_scale(tl::Vec3(0));
    blackBgImg->set_enabled(false);
}

void MatchPanel::OpenCloseUI() {
    TransitionInputBlocker::instance->StartBlock();
    tl::Object& body = bgRect->object();
    if (isOpen) {
        isOpen = false;
        blackBgImg->set_enabled(false);
        openTween.kill();
        openTween = tl::scale_to(body, tl::Vec3(0), 0.5f).ease(tl::Ease::InOutCirc);
    } else {
        isOpen = true;
        blackBgImg->set_enabled(true);
        SetMatchUI();
        openTween.kill();
        openTween = tl::scale_to(body, tl::Vec3(1), 0.5f).ease(tl::Ease::InOutCirc);
    }
    openTween.on_complete([] {
        if (TransitionInputBlocker::instance) TransitionInputBlocker::instance->StopBlock();
    });
    AudioManager::Play(AudioClipName::ButtonSound);
}

void MatchPanel::SetMatchUI() {
    const GameData& data = *LevelManager::instance->gameData;
    ourScoreText->set_text(std::to_string(data.currentPlayerPower));
    enemyScoreText->set_text(std::to_string(data.currentEnemyPower));
}

void MatchPanel::MatchButton() {
    AudioManager::Play(AudioClipName::ButtonSound);
    TransitionUI::instance->ChangeScene(true);
}
