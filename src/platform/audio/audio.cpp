#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"
#include "platform/core/quiet_stderr.h"
#include "platform/io/resources.h"

namespace tl {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 128;

// The open mixer. Clips hold it too, so samples are always freed while it is open.
struct MixerDevice {
    MixerDevice() = default;
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;
    ~MixerDevice() {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

std::shared_ptr<void> open_device(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // One channel: every clip is mono and none is panned, and the mixer keeps each clip
    // converted to its own layout, so a stereo mixer would hold every sound twice.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_shared<MixerDevice>();
}

}  // namespace

Audio::Audio(Resources& resources, bool headless, bool verbose) {
    if (!headless) {
        std::string error;
        {
            const QuietStderr quiet(!verbose);
            device_ = open_device(error);
        }
        if (device_) {
            channels_ = Mix_AllocateChannels(kFirstChannels);
        } else {
            log("Sound is off: no sound device could be opened; the game plays on silently" +
                (verbose ? " (" + error + ")" : std::string()));
        }
    }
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
    // Each clip is read once: by the mixer, converted to its own layout, when there is a
    // device (the clip's length follows from that), else by SDL alone for its length.
    if (device_) {
        // Closed here: the mixer does not free the file it is given when it refuses it.
        SDL_RWops* in = SDL_RWFromFile(name.c_str(), "rb");
        Mix_Chunk* chunk = in ? Mix_LoadWAV_RW(in, 0) : nullptr;
        if (in) SDL_RWclose(in);
        if (chunk) {
            int freq = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            const int frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
            const float length = frame_bytes > 0 && freq > 0 ? static_cast<float>(chunk->alen) / frame_bytes / freq : 0.0f;
            return std::make_shared<AudioClip>(path, length, device_, chunk);
        }
    }
    const std::string mixer_error = device_ ? Mix_GetError() : "";
    SDL_AudioSpec wav;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(name.c_str(), &wav, &samples, &bytes)) {
        log(name + ": not a sound file (" + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_FreeWAV(samples);
    if (device_) log(name + ": the mixer cannot play it (" + mixer_error + ")");
    const int frame_bytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    const float length = frame_bytes > 0 && wav.freq > 0 ? static_cast<float>(bytes) / frame_bytes / wav.freq : 0.0f;
    return std::make_shared<AudioClip>(path, length, nullptr, nullptr);
}

void Audio::play(const AudioClip& clip, float volume) {
    played_.push_back({clip.name(), volume, engine().time().frame_count});
    if (!device_ || !clip.chunk()) return;
    int channel = Mix_PlayChannel(-1, clip.chunk(), 0);
    // Every channel busy: make more, so clips started together all sound.
    if (channel < 0 && channels_ < kMostChannels) {
        channels_ = Mix_AllocateChannels(channels_ * 2);
        channel = Mix_PlayChannel(-1, clip.chunk(), 0);
    }
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void Audio::dump_state(nlohmann::json& out) const {
    auto list = nlohmann::json::array();
    for (const PlayedClip& p : played_) {
        // Whole volumes read as integers, others to three places.
        nlohmann::json volume;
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
