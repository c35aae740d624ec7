// Sound in the browser: each clip becomes a Web Audio buffer, played through a gain of
// its volume. Browsers keep sound off until the player first touches the page, so the
// page makes the audio context then (web/touchline.js); clips played before it are dropped
// rather than kept to burst out together.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/mixer.h"

namespace tl::mixer {

// The id is an index into the page's touchlineSounds list. That list starts with a null entry, so
// the first loaded clip gets id 1.
struct Chunk {
    int id = 0;
};

namespace {

// A plain PCM WAV: 8- or 16-bit samples, one or two channels, as floats.
struct Wav {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
};

// Builds a little-endian number from its highest byte down: bytes 34 12 (hex) give 0x1234. The
// cast to unsigned char stops a byte above 127 from sign-extending over the others. The caller
// must have checked that the bytes exist.
uint32_t le(const std::vector<char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

// Walks the file's chunks from byte 12 and stops at the first "data" chunk. With `samples` false
// the vector is only sized, not decoded, which is enough for wav_length to count from.
bool read_wav(const std::string& file, Wav& wav, bool samples, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le(b, at + 4, 4);
        const size_t body = at + 8;
        // Compared with what is left rather than added to body, since that sum could wrap where
        // size_t has 32 bits. A chunk cut short ends the walk as "no samples".
        if (size > b.size() - body) break;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (le(b, body, 2) != 1) {
                error = "not PCM samples";
                return false;
            }
            wav.channels = static_cast<int>(le(b, body + 2, 2));
            wav.rate = static_cast<int>(le(b, body + 4, 4));
            bits = static_cast<int>(le(b, body + 14, 2));
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // bits is still 0 when "data" comes before any "fmt ", so that order is refused here
            // too.
            if ((bits != 8 && bits != 16) || wav.channels < 1 || wav.channels > 2 || wav.rate < 3000 ||
                wav.rate > 384000) {
                error = "an unplayable sample format";
                return false;
            }
            const size_t count = size / static_cast<size_t>(bits / 8);
            if (!samples) {
                wav.samples.resize(count);
                return true;
            }
            wav.samples.resize(count);
            // 8-bit samples are unsigned around 128, so 0 gives -1 and 128 gives 0; 16-bit ones
            // are signed, so -32768 gives -1.
            for (size_t i = 0; i < count; ++i)
                wav.samples[i] = bits == 8 ? (static_cast<float>(static_cast<unsigned char>(b[body + i])) - 128.0f) / 128.0f
                                           : static_cast<float>(static_cast<int16_t>(le(b, body + i * 2, 2))) / 32768.0f;
            return true;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    error = "no samples";
    return false;
}

// clang-format off
EM_JS(int, tl_sound_load, (const float* samples, int frames, int channels, int rate), {
    const sounds = Module.touchlineSounds || (Module.touchlineSounds = [null]);
    const buffer = new AudioBuffer({length: Math.max(frames, 1), numberOfChannels: channels, sampleRate: rate});
    for (let c = 0; c < channels; ++c) {
        const data = new Float32Array(frames);
        // The pointer is a byte address, and shifting it by 2 gives its index among the heap's
        // 4-byte floats. Samples are interleaved, so in stereo frame 3 of channel 1 is at 3 * 2 +
        // 1 = 7.
        for (let i = 0; i < frames; ++i) data[i] = HEAPF32[(samples >> 2) + i * channels + c];
        buffer.copyToChannel(data, c);
    }
    sounds.push(buffer);
    return sounds.length - 1;
});

// The entry is emptied, not removed, so the ids of the other clips keep their places.
EM_JS(void, tl_sound_free, (int id), {
    if (Module.touchlineSounds) Module.touchlineSounds[id] = null;
});

// A source node can be started only once, so each play makes a new one over the shared buffer.
EM_JS(void, tl_sound_play, (int id, float volume), {
    const context = Module.touchlineAudio;
    const buffer = Module.touchlineSounds && Module.touchlineSounds[id];
    if (!context || context.state !== "running" || !buffer) return;
    const source = new AudioBufferSourceNode(context, {buffer: buffer});
    const gain = new GainNode(context, {gain: volume});
    source.connect(gain).connect(context.destination);
    source.start();
});
// clang-format on

}  // namespace

std::shared_ptr<void> open(std::string& error) {
    if (!EM_ASM_INT({ return typeof AudioBuffer == "function" && typeof AudioContext == "function"; })) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    // The int carries nothing; a non-null pointer is what tells the caller that the output is
    // open.
    return std::make_shared<int>(0);
}

bool wav_length(const std::string& file, float& seconds, std::string& error) {
    Wav wav;
    if (!read_wav(file, wav, false, error)) return false;
    seconds = static_cast<float>(wav.samples.size()) / static_cast<float>(wav.channels) / static_cast<float>(wav.rate);
    return true;
}

Chunk* load(const std::string& file, float& seconds, std::string& error) {
    Wav wav;
    if (!read_wav(file, wav, true, error)) return nullptr;
    // Whole frames only: 7 samples in stereo make 3 frames, and the odd one is left out.
    const int frames = static_cast<int>(wav.samples.size()) / wav.channels;
    seconds = static_cast<float>(frames) / static_cast<float>(wav.rate);
    return new Chunk{tl_sound_load(wav.samples.data(), frames, wav.channels, wav.rate)};
}

void free(Chunk* chunk) {
    tl_sound_free(chunk->id);
    delete chunk;
}

void play(Chunk* chunk, float volume) { tl_sound_play(chunk->id, std::clamp(volume, 0.0f, 1.0f)); }

}  // namespace tl::mixer
