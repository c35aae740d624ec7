/*
 * Frees the mixer's samples in the destructor body, before the device_ member is released and may
 * close the mixer.
 */
#include "platform/audio/audio_clip.h"

#include <SDL_mixer.h>

namespace tl {

AudioClip::AudioClip(std::string name, float length, std::shared_ptr<void> device, Mix_Chunk* chunk)
    : name_(std::move(name)), length_(length), device_(std::move(device)), chunk_(chunk) {}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace tl
