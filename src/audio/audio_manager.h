#pragma once
// Plays the game's sound effects by name on the one shared audio source, at the volume
// of the sound switch (GameManager::Sound: 1 full, 0 silent; the clip always starts).
#include <map>
#include <memory>

#include "audio/audio_clip_name.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

class AudioManager {
public:
    static thread_local tl::Ref<tl::AudioSource> audioSource;
    static thread_local std::map<AudioClipName, std::shared_ptr<tl::AudioClip>> audioClips;

    // Stores the source and loads every clip the map does not hold yet.
    static void Initialize(tl::Ref<tl::AudioSource> source);
    static void Play(AudioClipName name);
    // Loads every clip again.
    static void ClearSound();
};
