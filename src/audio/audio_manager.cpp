/*
 * Loads the sound clips into a per-thread map ahead of use, so Play only looks a name up and
 * passes it on.
 */
#include "platform/core/service.h"
#include "audio/audio_manager.h"

#include <string>

#include "core/game_manager.h"
#include "platform/io/resources.h"

thread_local tl::Ref<tl::AudioSource> AudioManager::audioSource;
thread_local std::map<AudioClipName, std::shared_ptr<tl::AudioClip>> AudioManager::audioClips;

void AudioManager::Initialize(tl::Ref<tl::AudioSource> source) {
    audioSource = source;
    auto& resources = tl::service<tl::Resources>();
    for (int i = 0; i < kAudioClipCount; ++i) {
        const auto name = static_cast<AudioClipName>(i);
        // An empty entry counts as held too, so a missing clip is not requested again until
        // ClearSound.
        if (audioClips.count(name)) continue;
        // A clip missing from the assets is kept as an empty entry; playing it plays nothing.
        audioClips[name] = resources.get<tl::AudioClip>("Sounds/" + std::string(ToString(name)));
    }
}

void AudioManager::Play(AudioClipName name) {
    // Until Initialize has stored a source on this thread, sounds are dropped.
    if (!audioSource) return;
    auto it = audioClips.find(name);
    audioSource->play_one_shot(it == audioClips.end() ? nullptr : it->second,
                               static_cast<float>(GameManager::Sound()));
}

void AudioManager::ClearSound() {
    // Emptied first, because Initialize skips every name the map still holds.
    audioClips.clear();
    Initialize(audioSource);
}
