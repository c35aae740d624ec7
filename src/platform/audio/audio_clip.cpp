/*
 * Ties a clip's samples to its lifetime: the destructor frees the chunk while device_ still holds
 * the output open.
 */
#include "platform/audio/audio_clip.h"

#include "platform/audio/mixer.h"

namespace tl {

AudioClip::AudioClip(std::string name, float length, std::shared_ptr<void> device, mixer::Chunk* chunk)
    : name_(std::move(name)), length_(length), device_(std::move(device)), chunk_(chunk) {}

AudioClip::~AudioClip() {
    if (chunk_) mixer::free(chunk_);
}

}  // namespace tl
