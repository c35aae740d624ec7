#pragma once
// A sound clip, loaded through the resources from "<assets>/<path>.wav" ("Sounds/CardPop").
// A path that names no file gives a null clip, which plays nothing.
#include <memory>
#include <string>

namespace tl {

namespace mixer {
struct Chunk;
}

class AudioClip {
public:
    AudioClip(std::string name, float length, std::shared_ptr<void> device, mixer::Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The resource path it was loaded from.
    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds

    // The mixer's copy of the samples; null when no sound device is open (headless runs).
    mixer::Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    float length_ = 0;
    std::shared_ptr<void> device_;  // keeps the device open while its samples live
    mixer::Chunk* chunk_ = nullptr;
};

}  // namespace tl
