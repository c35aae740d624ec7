/*
 * Opens the loss panel a second after the loss and, on retry, saves and reloads the scene a second
 * after the press. VictoryPanel refuses to open while child 0 here is active.
 */
#include "platform/core/service.h"
#include "rewards/lose_panel.h"

#include "audio/audio_manager.h"
#include "core/level_manager.h"
#include "platform/tween/tween.h"
#include "training/input_panel.h"

thread_local tl::Ref<LosePanel> LosePanel::instance;

void LosePanel::on_create() {
    instance = this;
    button = object().child(2)->get_component<tl::Button>();
}

void LosePanel::LoseCase() {
    tl::Ref<LosePanel> self = this;
    tl::delay(1.0f, [self] {
        if (!self) return;
        if (InputPanel::instance) InputPanel::instance->object().set_active(false);
        for (int i = 0; i < 3; ++i) self->object().child(i)->set_active(true);
        AudioManager::Play(AudioClipName::Failed);
    });
}

void LosePanel::CompleteButtonsHandle() {
    tl::delay(1.0f, [] { LevelManager::SaveAndReloadScene(); });
    // Disabled at once, so that a second press during the wait cannot schedule another reload.
    button->set_interactable(false);
}
