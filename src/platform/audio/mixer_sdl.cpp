#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/mixer.h"

namespace tl::mixer {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 128;
int g_channels = 0;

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

Mix_Chunk* mix(Chunk* chunk) { return reinterpret_cast<Mix_Chunk*>(chunk); }

}  // namespace

std::shared_ptr<void> open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // One channel: every clip is mono and none is panned, and the mixer keeps each clip
    // converted to its own layout, so a stereo mixer would hold every sound twice.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
        error = Mix_GetError();
        // SDL's audio stays started for the run, as it does when a device opens: stopping
        // it waits for the thread that watches for devices to wake, up to 100 ms of a start.
        return nullptr;
    }
    g_channels = Mix_AllocateChannels(kFirstChannels);
    return std::make_shared<MixerDevice>();
}

bool wav_length(const std::string& file, float& seconds, std::string& error) {
    SDL_AudioSpec wav;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &wav, &samples, &bytes)) {
        error = SDL_GetError();
        return false;
    }
    SDL_FreeWAV(samples);
    const int frame_bytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
    seconds = frame_bytes > 0 && wav.freq > 0 ? static_cast<float>(bytes) / frame_bytes / wav.freq : 0.0f;
    return true;
}

Chunk* load(const std::string& file, float& seconds, std::string& error) {
    // Closed here: the mixer does not free the file it is given when it refuses it.
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    Mix_Chunk* chunk = in ? Mix_LoadWAV_RW(in, 0) : nullptr;
    if (in) SDL_RWclose(in);
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    const int frame_bytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    seconds = frame_bytes > 0 && freq > 0 ? static_cast<float>(chunk->alen) / frame_bytes / freq : 0.0f;
    return reinterpret_cast<Chunk*>(chunk);
}

void free(Chunk* chunk) { Mix_FreeChunk(mix(chunk)); }

void play(Chunk* chunk, float volume) {
    int channel = Mix_PlayChannel(-1, mix(chunk), 0);
    // Every channel busy: make more, so clips started together all sound.
    if (channel < 0 && g_channels < kMostChannels) {
        g_channels = Mix_AllocateChannels(g_channels * 2);
        channel = Mix_PlayChannel(-1, mix(chunk), 0);
    }
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace tl::mixer
