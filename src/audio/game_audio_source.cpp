/*
 * Creates the audio source on the surviving instance and hands it to AudioManager.
 */
#include "audio/game_audio_source.h"

#include "audio/audio_manager.h"
#include "platform/core/engine.h"

thread_local tl::Ref<GameAudioSource> GameAudioSource::instance;

void GameAudioSource::on_create() {
    // A second copy destroys its own object and leaves the shared source untouched.
    if (instance && instance.get() != this) {
        tl::engine().destroy(object());
        return;
    }
    instance = this;
    tl::engine().dont_destroy_on_load(object());
    audioSource = &object().add_component<tl::AudioSource>();
    AudioManager::Initialize(audioSource);
}
