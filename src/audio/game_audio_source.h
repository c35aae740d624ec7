#pragma once
// The one object that owns the game's audio source; it survives scene loads.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

class GameAudioSource : public tl::ComponentT<GameAudioSource> {
public:
    static thread_local tl::Ref<GameAudioSource> instance;
    tl::Ref<tl::AudioSource> audioSource;

    void on_create() override;
};
