/*
 * Checks that there is a clip and an active source, then hands the clip to the engine's Audio
 * service to play.
 */
#include "platform/audio/audio_source.h"

#include <cassert>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace tl {

void AudioSource::play_one_shot(const std::shared_ptr<AudioClip>& clip, float volume) {
    if (!clip || !active_and_enabled()) return;
    auto* audio = object().engine().find_system<Audio>();
    assert(audio && "sound needs the audio service");
    if (audio) audio->play(*clip, volume);
}

}  // namespace tl
