/*
 * Loads .wav resources as clips, plays them through the mixer when a device is open, and records
 * each play call. The constructor registers load with the resources; play appends to the record
 * that dump_state later writes out. A null device_ is the silent mode, for headless runs and for a
 * device that failed to open alike.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine.h"
#include "platform/core/quiet_stderr.h"
#include "platform/io/resources.h"

namespace tl {

Audio::Audio(Resources& resources, bool headless, bool verbose) {
    if (!headless) {
        std::string error;
        {
            const QuietStderr quiet(!verbose);
            device_ = mixer::open(error);
        }
        if (!device_) {
            log("Sound is off: no sound device could be opened; the game plays on silently" +
                (verbose ? " (" + error + ")" : std::string()));
        }
    }
    // The loader captures this object, so the resources must not load a clip through it after the
    // object is gone.
    resources.set_loader<AudioClip>([this](Resources& r, const std::string& path) { return load(r, path); });
}

Audio::~Audio() = default;

std::shared_ptr<AudioClip> Audio::load(Resources& resources, const std::string& path) {
    const auto file = resources.find_file(path, {".wav"});
    if (!file) {
        log(path + ": no such sound in " + resources.asset_dir().string());
        return nullptr;
    }
    const std::string name = file->string();
    std::string error;
    float length = 0;
    // Each clip is read once: by the mixer, converted to its own layout, when there is a
    // device (the clip's length follows from that), else for its length alone.
    if (device_) {
        if (mixer::Chunk* chunk = mixer::load(name, length, error))
            return std::make_shared<AudioClip>(path, length, device_, chunk);
    }
    // wav_length below reuses error, so the mixer's reason is kept aside for the later message.
    const std::string mixer_error = error;
    if (!mixer::wav_length(name, length, error)) {
        log(name + ": not a sound file (" + error + ")");
        return nullptr;
    }
    if (device_) log(name + ": the mixer cannot play it (" + mixer_error + ")");
    // A clip without a chunk has its length but makes no sound; play still records it.
    return std::make_shared<AudioClip>(path, length, nullptr, nullptr);
}

void Audio::play(const AudioClip& clip, float volume) {
    played_.push_back({clip.name(), volume, engine().time().frame_count});
    if (device_ && clip.chunk()) mixer::play(clip.chunk(), volume);
}

void Audio::dump_state(nlohmann::json& out) const {
    auto list = nlohmann::json::array();
    for (const PlayedClip& p : played_) {
        // Whole volumes read as integers, others to three places.
        nlohmann::json volume;
        // A volume of 1.0 is written as 1. For others the widening to double comes before the
        // rounding: 0.3f becomes 300.00001 after scaling, rounds to 300 and is written as 0.3
        // without the float's stray digits.
        if (p.volume == std::floor(p.volume)) {
            volume = static_cast<int>(p.volume);
        } else {
            volume = std::round(static_cast<double>(p.volume) * 1000.0) / 1000.0;
        }
        list.push_back({{"clip", p.clip}, {"volume", volume}, {"frame", p.frame}});
    }
    out["clipsPlayed"] = std::move(list);
}

}  // namespace tl
