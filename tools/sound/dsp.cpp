/*
 * Makes and finishes mono sound clips sample by sample, then saves them as 16-bit WAV. Voices,
 * noise and filters keep their phase or history between calls, so each serves one continuous
 * stream of samples. The bell and brass functions add notes onto what a clip already holds and
 * drop what runs past its end, while the room reworks the whole clip in place. Finishing measures
 * the clip's loudness, so it belongs after all mixing and effects and before writing.
 */
#include "dsp.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "loudness.h"

namespace sound {

// A negative `at` is allowed: -0.01 s gives a start of -441, so the first 441 samples of `other`
// are skipped and the rest land from sample 0.
void Clip::mix(const Clip& other, float at, float gain) {
    const long start = std::lround(at * kRate);
    for (size_t i = 0; i < other.size(); ++i) {
        const long j = start + static_cast<long>(i);
        if (j < 0) continue;
        if (static_cast<size_t>(j) >= s_.size()) break;
        s_[static_cast<size_t>(j)] += other[i] * gain;
    }
}

void Clip::gain(float g) {
    for (float& v : s_) v *= g;
}

float Clip::peak() const {
    float p = 0;
    for (float v : s_) p = std::max(p, std::abs(v));
    return p;
}

void Clip::finish(float ceiling, float fade_in, float fade_out) {
    // DC blocker: a one-pole high-pass near 20 Hz.
    float x1 = 0, y1 = 0;
    // About 0.997: the closer to 1, the lower the corner frequency.
    const float r = 1 - kTwoPi * 20.0f / kRate;
    for (float& v : s_) {
        const float y = v - x1 + r * y1;
        x1 = v;
        y1 = y;
        v = y;
    }
    // The fades come after the DC blocker, whose output need not be zero at the ends, and before
    // the measurement, so the level is that of the faded clip. An empty clip gives a count of 0
    // and skips the division.
    const size_t in = std::min(s_.size(), static_cast<size_t>(fade_in * kRate));
    for (size_t i = 0; i < in; ++i) s_[i] *= static_cast<float>(i) / static_cast<float>(in);
    const size_t out = std::min(s_.size(), static_cast<size_t>(fade_out * kRate));
    for (size_t i = 0; i < out; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(out);
        // Counted back from the end along a raised cosine: the last sample becomes exactly 0.
        s_[s_.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * t);
    }
    const float p = peak();
    // A silent clip is left as it is, since the ceiling is divided by the peak below.
    if (p <= 0) return;
    const double to_level = std::pow(10.0, (kLoudnessLufs - loudness::loudest_window(s_, kRate)) / 20);
    // The smaller gain wins. A clip at -25 LUFS needs +6 dB, about 2.0, but with a peak of 0.6 and
    // a ceiling of 0.9 it gets only 1.5 and stays quieter than the target.
    gain(std::min(static_cast<float>(to_level), ceiling / p));
}

void Clip::write_wav(const std::string& path) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("gen_sounds: cannot write " + path);
    // WAV fields are little-endian; shifting out the bytes gives that order on any host.
    auto u32 = [&](uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        f.write(b, 4);
    };
    auto u16 = [&](uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        f.write(b, 2);
    };
    const uint32_t data_bytes = static_cast<uint32_t>(s_.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    u32(36 + data_bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(data_bytes);
    for (float v : s_) {
        // Clamped before scaling, because a value past full scale would wrap to the opposite sign
        // in 16 bits.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<uint16_t>(static_cast<int16_t>(q)));
    }
    if (!f) throw std::runtime_error("gen_sounds: cannot write " + path);
}

// ---------------------------------------------------------------------------------------

namespace {

// Sum of sin(n x) * weight(n) for n = 1..count, by the Chebyshev recurrence (one sin, one cos).
template <class Weight>
float harmonic_sum(float x, int count, int step, Weight weight) {
    // Each step uses sin((n+1)x) = 2 cos(x) sin(nx) - sin((n-1)x), so further harmonics need no
    // more sine calls.
    const float s1 = std::sin(x), c1 = std::cos(x);
    float prev = 0, cur = s1;  // sin(0 x), sin(1 x)
    float sum = 0;
    for (int n = 1; n <= count; ++n) {
        if ((n - 1) % step == 0) sum += cur * weight(n);
        const float next = 2 * c1 * cur - prev;
        prev = cur;
        cur = next;
    }
    return sum;
}

// The cap is 19845 Hz: at 2000 Hz at most 9 harmonics fit. The fundamental is kept however high
// `freq` is.
int harmonics_below_nyquist(float freq, int wanted) {
    return std::max(1, std::min(wanted, static_cast<int>(0.45f * kRate / std::max(freq, 1.0f))));
}

}  // namespace

float Voice::saw(float freq, int harmonics, float tilt) {
    const float x = advance(freq);
    const int n = harmonics_below_nyquist(freq, harmonics);
    return 0.55f * harmonic_sum(x, n, 1, [tilt](int k) { return 1.0f / std::pow(static_cast<float>(k), tilt); });
}

// `harmonics` is the highest harmonic number, not a count of partials: 9 gives 1, 3, 5, 7 and 9.
float Voice::square(float freq, int harmonics) {
    const float x = advance(freq);
    const int n = harmonics_below_nyquist(freq, harmonics);
    return 0.75f * harmonic_sum(x, n, 2, [](int k) { return 1.0f / static_cast<float>(k); });
}

// Sums one-pole filters with staggered corners, whose overlapping slopes approximate the pink
// fall-off. b_[6] is set after the sum because it carries this white sample into the next call.
float Noise::pink() {
    const float w = white();
    b_[0] = 0.99886f * b_[0] + w * 0.0555179f;
    b_[1] = 0.99332f * b_[1] + w * 0.0750759f;
    b_[2] = 0.96900f * b_[2] + w * 0.1538520f;
    b_[3] = 0.86650f * b_[3] + w * 0.3104856f;
    b_[4] = 0.55000f * b_[4] + w * 0.5329522f;
    b_[5] = -0.7616f * b_[5] - w * 0.0168980f;
    const float out = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362f;
    b_[6] = w * 0.115926f;
    return out * 0.11f;
}

// ---------------------------------------------------------------------------------------

void Filter::set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Filter::lowpass(float freq, float q) {
    // The clamp keeps w below pi, so sin(w) and, for a positive q, alpha stay positive and the
    // filter stays stable.
    const float w = kTwoPi * std::clamp(freq, 10.0f, 0.45f * kRate) / kRate;
    const float c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

// The gain is 1 at the centre frequency whatever q is; a higher q only narrows the band.
void Filter::bandpass(float freq, float q) {
    const float w = kTwoPi * std::clamp(freq, 10.0f, 0.45f * kRate) / kRate;
    const float c = std::cos(w), alpha = std::sin(w) / (2 * q);
    set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// ---------------------------------------------------------------------------------------

void add_room(Clip& clip, float wet, float size, float damping) {
    // Four damped feedback echoes in parallel, then two all-pass diffusers in series.
    const std::array<int, 4> comb_len = {1116, 1277, 1422, 1557};
    const std::array<int, 2> pass_len = {556, 341};
    // A ring buffer as long as its echo delay; `low` is the state of the low-pass in the feedback
    // path.
    struct Comb {
        std::vector<float> buf;
        size_t i = 0;
        float low = 0;
    };
    std::array<Comb, 4> combs;
    for (size_t k = 0; k < combs.size(); ++k)
        combs[k].buf.assign(static_cast<size_t>(std::max(1.0f, comb_len[k] * size)), 0.0f);
    std::array<std::vector<float>, 2> passes;
    std::array<size_t, 2> pass_i{};
    for (size_t k = 0; k < passes.size(); ++k) passes[k].assign(static_cast<size_t>(pass_len[k]), 0.0f);

    // 0.80 at size 1 and at most 0.84; it must stay below 1 for the echoes to die away.
    const float feedback = 0.72f + 0.08f * std::min(size, 1.5f);
    for (size_t n = 0; n < clip.size(); ++n) {
        const float x = clip[n] * 0.25f;
        float y = 0;
        for (Comb& c : combs) {
            // Read before the slot is overwritten, so this is the sample from one full buffer
            // length ago. Higher damping then dulls each repeat more.
            const float out = c.buf[c.i];
            c.low = out * (1 - damping) + c.low * damping;
            c.buf[c.i] = x + c.low * feedback;
            c.i = (c.i + 1) % c.buf.size();
            y += out;
        }
        for (size_t k = 0; k < passes.size(); ++k) {
            std::vector<float>& b = passes[k];
            const float delayed = b[pass_i[k]];
            const float out = -y + delayed;
            b[pass_i[k]] = y + delayed * 0.5f;
            pass_i[k] = (pass_i[k] + 1) % b.size();
            y = out;
        }
        // The clip isn't lengthened, so a tail needs silence already left at its end.
        clip[n] += y * wet;
    }
}

void add_bell(Clip& clip, float at, float freq, float gain, float decay) {
    // The modes of a free bar (1, 2.76, 5.40, 8.93) with a soft octave hum for warmth.
    struct Partial {
        // Multipliers for the caller's freq, gain and decay: at a decay of 0.6 s, the top
        // partial's time constant is 0.09 s.
        float ratio, amp, life;
    };
    const std::array<Partial, 5> partials = {{{1, 1, 1}, {2.0f, 0.18f, 0.6f}, {2.76f, 0.45f, 0.45f}, {5.40f, 0.22f, 0.25f},
                                               {8.93f, 0.1f, 0.15f}}};
    const size_t start = static_cast<size_t>(std::max(0.0f, at) * kRate);
    // After six time constants the longest partial is down to about 0.25%, so stopping there makes
    // no audible step.
    const size_t length = static_cast<size_t>(decay * 6 * kRate);
    for (const Partial& p : partials) {
        const float f = freq * p.ratio;
        // Partials too near Nyquist are dropped rather than aliased: a 3000 Hz bell loses the 8.93
        // mode (26790 Hz) but keeps 5.40 (16200 Hz).
        if (f > 0.45f * kRate) continue;
        const float tau = decay * p.life;
        for (size_t i = 0; i < length && start + i < clip.size(); ++i) {
            const float t = Clip::time(i);
            const float env = std::min(1.0f, t / 0.0015f) * std::exp(-t / tau);
            clip[start + i] += gain * p.amp * env * std::sin(kTwoPi * f * t);
        }
    }
}

void add_brass(Clip& clip, float at, float freq, float length, float gain, float brightness) {
    Voice v;
    const size_t start = static_cast<size_t>(std::max(0.0f, at) * kRate);
    const float release = 0.12f;
    const size_t count = static_cast<size_t>((length + release) * kRate);
    const int harmonics = harmonics_below_nyquist(freq, 30);
    float phase = 0;
    for (size_t i = 0; i < count && start + i < clip.size(); ++i) {
        const float t = Clip::time(i);
        // The hold is shortened by the attack so that the release starts at `length`: a 0.5 s note
        // rises until 0.04, holds until 0.5 and ends at 0.62.
        const float env = envelope(t, 0, 0.04f, length - 0.04f, release);
        // The tone opens up as the player blows into it, and settles a little after.
        const float open = 1 + brightness * env * (0.75f + 0.25f * std::exp(-t / 0.08f));
        // Vibrato of 0.4% at 5.5 Hz, absent for the first 0.15 s and at full depth from 0.35 s.
        const float vib = 1 + 0.004f * std::sin(kTwoPi * 5.5f * t) * clamp01((t - 0.15f) / 0.2f);
        // Phase is accumulated because the frequency varies; wrapping by a full turn leaves every
        // whole harmonic unchanged.
        phase += kTwoPi * freq * vib / kRate;
        if (phase > kTwoPi) phase -= kTwoPi;
        // The fundamental's weight is always 1; a larger `open` lets more upper harmonics through.
        const float s = harmonic_sum(phase, harmonics, 1, [open](int n) { return std::exp(-(n - 1) / open) / std::sqrt(static_cast<float>(n)); });
        clip[start + i] += gain * env * s * 0.4f;
    }
}

// Each stage subtracts its own length, so `t` is always the time within the current stage. The
// release is squared, falling to 0.25 at its midpoint. A zero attack or release skips its
// division.
float envelope(float t, float at, float attack, float hold, float release) {
    t -= at;
    if (t <= 0) return 0;
    if (t < attack) return t / attack;
    t -= attack;
    if (t < hold) return 1;
    t -= hold;
    if (t < release) {
        const float k = 1 - t / release;
        return k * k;
    }
    return 0;
}

}  // namespace sound
