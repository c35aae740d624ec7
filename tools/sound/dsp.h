#pragma once
// The sound generator's building blocks: a mono clip of float samples at 44.1 kHz, tone
// voices with gliding pitch, seeded noise, filters, a small room, and the finishing steps
// (fades, level, 16-bit WAV).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../common/rng.h"

namespace sound {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;

// How loud every clip is made, as its loudest 400 ms sounds (K-weighted, LUFS): one level
// for the whole set, so that a whistle never drowns the taps around it. Clicks too short
// to get there below their peak ceiling stay as loud as that ceiling lets them.
constexpr double kLoudnessLufs = -19;

inline float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Frequency of a note, semitones from A4 (440 Hz).
inline float note(float semitones_from_a4) { return 440.0f * std::pow(2.0f, semitones_from_a4 / 12.0f); }
// An exponential glide from a to b as t goes from 0 to 1 (pitch sweeps sound even this way).
inline float glide(float a, float b, float t) { return a * std::pow(b / a, clamp01(t)); }

class Clip {
public:
    explicit Clip(float seconds) : s_(static_cast<size_t>(std::lround(seconds * kRate)), 0.0f) {}

    size_t size() const { return s_.size(); }
    float seconds() const { return static_cast<float>(s_.size()) / kRate; }
    float& operator[](size_t i) { return s_[i]; }
    float operator[](size_t i) const { return s_[i]; }
    static float time(size_t i) { return static_cast<float>(i) / kRate; }

    // Mix another clip in, starting at `at` seconds; what falls past the end is dropped.
    void mix(const Clip& other, float at, float gain = 1);
    void gain(float g);
    float peak() const;

    // The finishing steps every clip gets: DC removed, short fades at both ends so that
    // nothing clicks, and the level brought to the set's loudness, its peak kept at or
    // below `ceiling`.
    void finish(float ceiling, float fade_in = 0.002f, float fade_out = 0.02f);
    void write_wav(const std::string& path) const;

private:
    std::vector<float> s_;
};

// An oscillator whose frequency may change every sample without clicks.
class Voice {
public:
    float sine(float freq) { return std::sin(advance(freq)); }
    // A soft, band-limited saw: harmonics up to `harmonics` (and below Nyquist) with 1/n weights;
    // `tilt` above 1 darkens the upper harmonics.
    float saw(float freq, int harmonics, float tilt = 1);
    // Odd harmonics only: a hollow, clarinet- or square-like tone.
    float square(float freq, int harmonics);

private:
    float advance(float freq) {
        const float p = phase_;
        phase_ += kTwoPi * freq / kRate;
        if (phase_ > kTwoPi) phase_ -= kTwoPi;
        return p;
    }
    float phase_ = 0;
};

class Noise {
public:
    explicit Noise(uint64_t seed) : rng_(seed) {}
    float white() { return rng_.signed_unit(); }
    // Pink (-3 dB per octave): the hiss of a crowd, wind and breath.
    float pink();
    tools::Rng& rng() { return rng_; }

private:
    tools::Rng rng_;
    float b_[7]{};
};

// A two-pole filter (the usual cookbook forms); its settings may change as it runs.
class Filter {
public:
    void lowpass(float freq, float q = 0.707f);
    void bandpass(float freq, float q);
    float operator()(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    void set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A small room: a few damped echoes that give chimes and fanfares some air.
void add_room(Clip& clip, float wet, float size = 1, float damping = 0.35f);

// A struck metal bar: inharmonic partials that die away, the higher ones first.
void add_bell(Clip& clip, float at, float freq, float gain, float decay = 0.6f);
// A brass note: rich harmonics that brighten as the note swells, with a little vibrato.
void add_brass(Clip& clip, float at, float freq, float length, float gain, float brightness = 8);

// Attack-hold-release shape: 0 before `at`, up over `attack`, held, then down over `release`.
float envelope(float t, float at, float attack, float hold, float release);

}  // namespace sound
