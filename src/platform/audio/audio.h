#pragma once
// Sound: the mixer device (SDL2_mixer, or Web Audio in the browser) and the record of every clip played. Headless runs
// open no device; they only keep the record, which dump-state shows as "clipsPlayed".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace tl {

class AudioClip;
class Resources;

struct PlayedClip {
    std::string clip;  // resource path
    float volume = 1;
    int64_t frame = 0;
};

class Audio : public Service {
public:
    // Installs the loader of AudioClip resources. A device that cannot open is said once,
    // in the log; what the sound libraries print while probing shows only when `verbose`.
    Audio(Resources& resources, bool headless, bool verbose = false);
    ~Audio() override;

    bool device_open() const { return device_ != nullptr; }

    // Starts the clip on a free mixer channel; clips overlap.
    void play(const AudioClip& clip, float volume);
    const std::vector<PlayedClip>& played() const { return played_; }

    void dump_state(nlohmann::json& out) const override;

private:
    std::shared_ptr<AudioClip> load(Resources& resources, const std::string& path);

    std::shared_ptr<void> device_;
    std::vector<PlayedClip> played_;
};

}  // namespace tl
