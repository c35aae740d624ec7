// The game's 21 sound effects, each synthesized from tones and seeded noise.
#include "clips.h"

#include <algorithm>
#include <array>

#include "dsp.h"

namespace sound {

namespace {

// ---------------------------------------------------------------------------------------
// Shared pieces

float smoothstep01(float x) {
    const float t = clamp01(x);
    return t * t * (3 - 2 * t);
}

// A referee's pea whistle: a bright tone that the rattling pea trills and chops.
void add_whistle(Clip& c, float at, float length, float freq, float gain, uint64_t seed) {
    Voice tone, second;
    Noise breath(seed);
    Filter air;
    air.bandpass(freq, 6);
    const float trill = 34 + breath.rng().range(-3, 3);
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>((length + 0.03f) * kRate);
    for (size_t i = 0; i < count && start + i < c.size(); ++i) {
        const float t = Clip::time(i);
        const float env = envelope(t, 0, 0.018f, length - 0.018f, 0.03f);
        const float pea = std::sin(kTwoPi * trill * t);
        const float f = freq * (1 + 0.035f * pea) * (1 + 0.01f * std::exp(-t / 0.05f));
        const float chop = 0.62f + 0.38f * pea;
        const float s = tone.sine(f) + 0.18f * second.sine(2 * f) + 0.5f * air(breath.white());
        c[start + i] += gain * env * chop * s;
    }
}

// A crowd: bands of noise, each swelling and fading on its own like groups of voices.
void add_crowd(Clip& c, float at, float length, float gain, float rise, uint64_t seed) {
    const std::array<float, 6> centres = {320, 560, 820, 1150, 1700, 2600};
    const std::array<float, 6> weights = {0.7f, 1.0f, 1.0f, 0.85f, 0.55f, 0.3f};
    Noise noise(seed);
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t b = 0; b < centres.size(); ++b) {
        Filter band;
        band.bandpass(centres[b], 1.6f);
        float level = 0.6f, target = 0.6f;
        for (size_t i = 0; i < count && start + i < c.size(); ++i) {
            // A new loudness for this band every ~60 ms, approached smoothly.
            if (i % 2600 == 0) target = noise.rng().range(0.35f, 1.0f);
            level += (target - level) * 0.0009f;
            const float t = Clip::time(i);
            const float env = clamp01(t / rise) * (1 - smoothstep01((t - (length - 0.6f)) / 0.6f));
            c[start + i] += gain * weights[b] * level * env * band(noise.pink()) * 2.2f;
        }
    }
}

// A crowd on its feet: many voices shouting "yeah" at once, each a buzzing tone through the
// two formants of an open vowel, its pitch jumping up as it starts and sagging after.
void add_cheer(Clip& c, float at, float length, float gain, int voices, uint64_t seed) {
    Noise pick(seed);
    for (int k = 0; k < voices; ++k) {
        Voice v;
        Filter low, high;
        low.bandpass(pick.rng().range(650, 850), 3.5f);
        high.bandpass(pick.rng().range(1050, 1350), 4.5f);
        const float f0 = pick.rng().range(170, 380);
        const float lift = pick.rng().range(1.15f, 1.45f);
        const float vib = pick.rng().range(4.5f, 7.0f);
        const float start = at + pick.rng().range(0.0f, 0.18f);
        const float hold = length * pick.rng().range(0.6f, 0.95f);
        const float release = pick.rng().range(0.3f, 0.6f);
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>((0.06f + hold + release) * kRate);
        for (size_t i = 0; i < count && first + i < c.size(); ++i) {
            const float t = Clip::time(i);
            const float env = envelope(t, 0, 0.06f, hold, release);
            const float pitch = f0 * glide(1, lift, t / 0.12f) * glide(1, 0.9f, (t - 0.12f) / hold) *
                                (1 + 0.02f * std::sin(kTwoPi * vib * t));
            const float buzz = v.saw(pitch, 24);
            c[first + i] += gain * env * (low(buzz) + 0.7f * high(buzz));
        }
    }
}

// A noise sweep through a band-pass filter: the air moved by something fast.
void add_whoosh(Clip& c, float at, float length, float f0, float f1, float f2, float q, float gain, float peak_at,
                uint64_t seed) {
    Noise noise(seed);
    Filter band;
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && start + i < c.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(count);
        if (i % 16 == 0) {
            const float f = u < peak_at ? glide(f0, f1, u / peak_at) : glide(f1, f2, (u - peak_at) / (1 - peak_at));
            band.bandpass(f, q);
        }
        const float env = u < peak_at ? std::pow(u / peak_at, 1.6f) : std::pow(1 - (u - peak_at) / (1 - peak_at), 2.2f);
        c[start + i] += gain * env * band(noise.white());
    }
}

// A short bright ping for sparkles.
void add_ping(Clip& c, float at, float freq, float gain, float decay) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>(decay * 6 * kRate);
    for (size_t i = 0; i < count && start + i < c.size(); ++i) {
        const float t = Clip::time(i);
        const float env = std::min(1.0f, t / 0.001f) * std::exp(-t / decay);
        c[start + i] += gain * env * (std::sin(kTwoPi * freq * t) + 0.3f * std::sin(kTwoPi * freq * 2.01f * t));
    }
}

// A falling-pitch sine: the body of a thump or a kick.
void add_thump(Clip& c, float at, float f0, float f1, float sweep, float decay, float gain) {
    Voice v;
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>(decay * 7 * kRate);
    for (size_t i = 0; i < count && start + i < c.size(); ++i) {
        const float t = Clip::time(i);
        const float env = std::min(1.0f, t / 0.0015f) * std::exp(-t / decay);
        c[start + i] += gain * env * v.sine(glide(f0, f1, t / sweep));
    }
}

// A burst of filtered noise: clicks, slaps, cracks.
void add_burst(Clip& c, float at, float freq, float q, float decay, float gain, uint64_t seed) {
    Noise noise(seed);
    Filter band;
    band.bandpass(freq, q);
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>(decay * 7 * kRate);
    for (size_t i = 0; i < count && start + i < c.size(); ++i) {
        const float t = Clip::time(i);
        const float env = std::min(1.0f, t / 0.0007f) * std::exp(-t / decay);
        c[start + i] += gain * env * band(noise.white());
    }
}

// A soft square-ish tone with a plucked envelope, for game-like arpeggios.
void add_blip(Clip& c, float at, float freq, float length, float gain) {
    Voice v, sub;
    Filter soft;
    soft.lowpass(freq * 5, 0.8f);
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t count = static_cast<size_t>((length + 0.25f) * kRate);
    for (size_t i = 0; i < count && start + i < c.size(); ++i) {
        const float t = Clip::time(i);
        const float env = std::min(1.0f, t / 0.004f) * std::exp(-t / (length * 0.6f)) * (t < length ? 1 : std::exp(-(t - length) / 0.05f));
        c[start + i] += gain * env * soft(v.square(freq, 9) * 0.7f + 0.3f * sub.sine(freq));
    }
}

// ---------------------------------------------------------------------------------------
// The clips

Clip break_out() {
    // Something gives way: a sharp crack, a low thud, and bits falling after.
    Clip c(0.9f);
    add_burst(c, 0, 2500, 0.5f, 0.035f, 0.7f, 101);
    add_burst(c, 0.004f, 900, 0.8f, 0.05f, 1.6f, 102);
    // The thud lives in the low mids, where a phone's speaker still moves air.
    add_burst(c, 0.002f, 520, 1.2f, 0.07f, 2.5f, 104);
    add_thump(c, 0, 320, 160, 0.08f, 0.06f, 0.5f);
    add_thump(c, 0, 140, 70, 0.12f, 0.07f, 0.2f);
    Noise scatter(103);
    for (int i = 0; i < 16; ++i) {
        const float at = 0.06f + 0.55f * std::pow(scatter.rng().unit(), 1.5f);
        const float level = 0.45f * (1 - at / 0.75f);
        add_burst(c, at, scatter.rng().range(1800, 6000), 4, scatter.rng().range(0.006f, 0.018f), level, 200 + i);
    }
    add_room(c, 0.25f, 0.7f);
    c.finish(0.89f);
    return c;
}

Clip bridge_gold() {
    // A golden run up a major scale, bells over a warm shimmer.
    Clip c(1.5f);
    const std::array<int, 11> steps = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    for (size_t i = 0; i < steps.size(); ++i)
        add_bell(c, 0.045f * static_cast<float>(i), note(3.0f + static_cast<float>(steps[i])), 0.35f, 0.35f);
    add_bell(c, 0.5f, note(27), 0.5f, 0.6f);
    add_bell(c, 0.5f, note(31), 0.3f, 0.6f);
    add_whoosh(c, 0, 1.0f, 3000, 7000, 9000, 3, 0.12f, 0.5f, 111);
    add_room(c, 0.35f, 1.1f);
    c.finish(0.85f, 0.002f, 0.15f);
    return c;
}

Clip failed() {
    // The sad trombone: three falling notes and a long last one that wobbles and droops.
    Clip c(2.2f);
    const std::array<float, 4> notes = {-14, -15, -16, -17};  // G3, F#3, F3, E3
    const std::array<float, 4> starts = {0.0f, 0.36f, 0.72f, 1.08f};
    const std::array<float, 4> lengths = {0.3f, 0.3f, 0.3f, 0.95f};
    for (size_t n = 0; n < notes.size(); ++n) {
        Voice v;
        Filter wah;
        const bool last = n + 1 == notes.size();
        const float f = note(notes[n]);
        const size_t start = static_cast<size_t>(starts[n] * kRate);
        const size_t count = static_cast<size_t>((lengths[n] + 0.1f) * kRate);
        for (size_t i = 0; i < count && start + i < c.size(); ++i) {
            const float t = Clip::time(i);
            const float env = envelope(t, 0, 0.03f, lengths[n] - 0.03f, 0.1f);
            // Each note opens and closes like a plunger mute: "wah".
            const float u = t / lengths[n];
            const float open = last ? 0.5f + 0.5f * std::sin(kTwoPi * 4.5f * t) : std::sin(kPi * clamp01(u * 1.2f));
            if (i % 16 == 0) wah.lowpass(350 + 1700 * open * env, 2.5f);
            const float vib = last ? 1 + 0.012f * std::sin(kTwoPi * 5 * t) : 1.0f;
            const float droop = last ? glide(1, 0.94f, (t - 0.55f) / 0.4f) : 1.0f;
            c[start + i] += 0.5f * env * wah(v.saw(f * vib * droop, 30));
        }
    }
    add_room(c, 0.18f, 0.8f);
    c.finish(0.85f, 0.002f, 0.12f);
    return c;
}

Clip gold_flight() {
    // Coins streaking away: an airy whoosh with twinkles in it.
    Clip c(0.8f);
    add_whoosh(c, 0, 0.7f, 1500, 5000, 2500, 2.5f, 0.7f, 0.35f, 121);
    Noise sparkle(122);
    for (int i = 0; i < 9; ++i)
        add_ping(c, 0.03f + 0.07f * static_cast<float>(i), sparkle.rng().range(3000, 6500), 0.18f, 0.05f);
    add_room(c, 0.2f, 0.8f);
    c.finish(0.8f, 0.004f, 0.08f);
    return c;
}

Clip prize_chest() {
    // The lid drops open with a thud and the treasure sparkles at once.
    Clip c(1.8f);
    add_thump(c, 0, 120, 60, 0.1f, 0.08f, 0.8f);
    add_burst(c, 0, 600, 1, 0.03f, 0.5f, 132);
    add_burst(c, 0, 1800, 1.5f, 0.01f, 0.35f, 131);
    const std::array<int, 8> run = {0, 4, 7, 12, 16, 19, 24, 28};
    for (size_t i = 0; i < run.size(); ++i)
        add_bell(c, 0.06f + 0.06f * static_cast<float>(i), note(3.0f + static_cast<float>(run[i])), 0.3f, 0.4f);
    add_bell(c, 0.56f, note(27), 0.45f, 0.7f);
    add_bell(c, 0.56f, note(34), 0.25f, 0.7f);
    Noise sparkle(133);
    for (int i = 0; i < 14; ++i)
        add_ping(c, 0.11f + 0.09f * static_cast<float>(i), sparkle.rng().range(4000, 8000), 0.12f, 0.04f);
    add_room(c, 0.35f, 1.2f);
    c.finish(0.88f, 0.001f, 0.2f);
    return c;
}

Clip upgrade() {
    // Level up: a quick rising major arpeggio ending on a ringing top note.
    Clip c(1.1f);
    const std::array<int, 4> arp = {3, 7, 10, 15};  // C5 E5 G5 C6
    for (size_t i = 0; i < arp.size(); ++i)
        add_blip(c, 0.075f * static_cast<float>(i), note(static_cast<float>(arp[i])), i + 1 == arp.size() ? 0.35f : 0.09f, 0.45f);
    add_bell(c, 0.225f, note(27), 0.35f, 0.45f);
    add_room(c, 0.25f, 0.9f);
    c.finish(0.85f, 0.002f, 0.12f);
    return c;
}

Clip reach_finish_circle() {
    // Made it: two clear chimes, the second a fifth above.
    Clip c(1.0f);
    add_bell(c, 0, note(12), 0.6f, 0.4f);   // A5
    add_bell(c, 0.12f, note(19), 0.6f, 0.5f);  // E6
    add_room(c, 0.3f, 1.0f);
    c.finish(0.85f, 0.002f, 0.12f);
    return c;
}

Clip tube_collect() {
    // A bubbly pick-up: two upward bloops.
    Clip c(0.35f);
    for (int k = 0; k < 2; ++k) {
        Voice v;
        const float at = 0.085f * static_cast<float>(k);
        const float f0 = k == 0 ? 450.0f : 700.0f, f1 = k == 0 ? 1100.0f : 1700.0f;
        const size_t start = static_cast<size_t>(at * kRate);
        for (size_t i = 0; start + i < c.size(); ++i) {
            const float t = Clip::time(i);
            const float env = std::min(1.0f, t / 0.003f) * std::exp(-t / 0.045f);
            const float wobble = 1 + 0.03f * std::sin(kTwoPi * 28 * t);
            c[start + i] += 0.6f * env * v.sine(glide(f0, f1, t / 0.07f) * wobble);
        }
    }
    c.finish(0.8f, 0.001f, 0.03f);
    return c;
}

Clip victory_panel_moving_coin() {
    // A coin lands on the pile: two quick metallic clinks.
    Clip c(0.45f);
    struct Mode {
        float freq, amp, decay;
    };
    const std::array<Mode, 5> modes = {{{3150, 1, 0.09f}, {4420, 0.7f, 0.07f}, {5960, 0.55f, 0.05f}, {7710, 0.35f, 0.04f},
                                         {9890, 0.2f, 0.03f}}};
    for (int hit = 0; hit < 2; ++hit) {
        const float at = 0.065f * static_cast<float>(hit);
        const float detune = hit == 0 ? 1.0f : 1.035f;
        const float level = hit == 0 ? 1.0f : 0.7f;
        for (const Mode& m : modes) add_ping(c, at, m.freq * detune, 0.28f * m.amp * level, m.decay);
        add_burst(c, at, 7000, 1.5f, 0.003f, 0.5f * level, 140 + static_cast<uint64_t>(hit));
    }
    add_room(c, 0.15f, 0.6f);
    c.finish(0.78f, 0.001f, 0.05f);
    return c;
}

Clip victory_panel_open() {
    // "Ta-da!": a short pickup note into a bright brass chord with a sparkle on top.
    Clip c(1.8f);
    add_brass(c, 0, note(-2), 0.11f, 0.5f);  // G4
    add_brass(c, 0.13f, note(3), 1.0f, 0.45f);   // C5
    add_brass(c, 0.13f, note(7), 1.0f, 0.35f);   // E5
    add_brass(c, 0.13f, note(10), 1.0f, 0.32f);  // G5
    add_brass(c, 0.13f, note(-9), 1.0f, 0.3f);   // C4
    add_bell(c, 0.14f, note(27), 0.25f, 0.5f);
    Noise sparkle(151);
    for (int i = 0; i < 10; ++i)
        add_ping(c, 0.15f + 0.06f * static_cast<float>(i), sparkle.rng().range(4500, 8500), 0.08f, 0.04f);
    add_room(c, 0.3f, 1.2f);
    c.finish(0.88f, 0.002f, 0.25f);
    return c;
}

Clip ball_bounce() {
    // A ball is struck: the slap of the leather, the hollow "pock" of the air inside it,
    // and a little weight below for the speakers that can play it.
    Clip c(0.3f);
    add_burst(c, 0, 1800, 0.9f, 0.006f, 1.0f, 161);
    add_burst(c, 0, 3600, 1.2f, 0.002f, 0.5f, 162);
    add_thump(c, 0, 470, 380, 0.03f, 0.035f, 0.75f);
    add_thump(c, 0, 980, 900, 0.03f, 0.018f, 0.3f);
    add_thump(c, 0, 170, 90, 0.05f, 0.04f, 0.35f);
    c.finish(0.85f, 0.0005f, 0.04f);
    return c;
}

Clip ball_fly() {
    // A kicked ball cuts through the air: a whoosh that rises and falls away.
    Clip c(0.65f);
    add_whoosh(c, 0, 0.62f, 500, 2200, 800, 1.4f, 1.0f, 0.3f, 171);
    add_whoosh(c, 0.02f, 0.5f, 1200, 4500, 2000, 3, 0.35f, 0.3f, 172);
    c.finish(0.8f, 0.004f, 0.06f);
    return c;
}

Clip mini_sus() {
    // A short suspense sting: a low trembling diminished chord that swells and stops.
    Clip c(1.1f);
    // The chord sits where small speakers play it; a quiet octave below gives it depth.
    const std::array<float, 5> chord = {-9, -6, -3, 0, -21};  // C4 Eb4 Gb4 A4, and C3
    for (float n : chord) {
        Voice v;
        Filter dark;
        dark.lowpass(2600, 0.7f);
        const float level = n < -12 ? 0.12f : 0.2f;
        for (size_t i = 0; i < c.size(); ++i) {
            const float t = Clip::time(i);
            const float env = envelope(t, 0, 0.75f, 0.05f, 0.25f);
            const float tremolo = 0.65f + 0.35f * std::sin(kTwoPi * 9 * t);
            c[i] += level * env * tremolo * dark(v.saw(note(n) * (1 + 0.002f * std::sin(kTwoPi * 4.7f * t + n)), 20));
        }
    }
    // It stops on a short hit: a knock with a low tail.
    add_burst(c, 0.85f, 700, 1.5f, 0.04f, 0.5f, 173);
    add_thump(c, 0.85f, 240, 120, 0.1f, 0.06f, 0.3f);
    add_room(c, 0.25f, 1.1f);
    c.finish(0.8f, 0.01f, 0.1f);
    return c;
}

Clip goal_sound() {
    // GOAL: the crowd erupts, roars on, and a fanfare rings out over it.
    Clip c(2.5f);
    add_crowd(c, 0, 2.5f, 0.45f, 0.12f, 181);
    add_cheer(c, 0.02f, 2.0f, 0.25f, 18, 182);
    add_brass(c, 0.15f, note(3), 0.14f, 0.4f);   // C5
    add_brass(c, 0.31f, note(7), 0.14f, 0.4f);   // E5
    add_brass(c, 0.47f, note(10), 0.14f, 0.4f);  // G5
    for (float n : {15.0f, 10.0f, 7.0f, 3.0f}) add_brass(c, 0.63f, note(n), 0.9f, n == 15.0f ? 0.4f : 0.25f);
    add_room(c, 0.25f, 1.3f);
    c.finish(0.88f, 0.005f, 0.35f);
    return c;
}

Clip faul_sound() {
    // The referee blows: two short blasts and a long one.
    Clip c(1.2f);
    add_whistle(c, 0, 0.13f, 2900, 0.7f, 191);
    add_whistle(c, 0.22f, 0.13f, 2900, 0.7f, 192);
    add_whistle(c, 0.44f, 0.6f, 2850, 0.75f, 193);
    add_room(c, 0.06f, 0.6f);
    c.finish(0.8f, 0.002f, 0.08f);
    return c;
}

Clip match_start() {
    // Kick-off: one long whistle over the rising murmur of the stands.
    Clip c(1.5f);
    add_crowd(c, 0, 1.5f, 0.45f, 0.6f, 201);
    add_whistle(c, 0.12f, 0.95f, 2500, 0.8f, 202);
    add_room(c, 0.2f, 1.2f);
    c.finish(0.82f, 0.01f, 0.2f);
    return c;
}

Clip card_swipe() {
    // A card slides across the table: a quick papery swish.
    Clip c(0.3f);
    add_whoosh(c, 0, 0.26f, 2500, 6500, 4000, 1.2f, 1.0f, 0.25f, 211);
    add_whoosh(c, 0, 0.22f, 900, 1800, 1200, 2, 0.3f, 0.3f, 212);
    c.finish(0.85f, 0.002f, 0.04f);
    return c;
}

Clip training_card() {
    // The training card flips open with a friendly two-note chime.
    Clip c(0.75f);
    add_whoosh(c, 0, 0.16f, 2000, 6000, 3500, 1.2f, 0.6f, 0.35f, 221);
    add_bell(c, 0.08f, note(19), 0.45f, 0.28f);  // E6
    add_bell(c, 0.17f, note(26), 0.4f, 0.32f);   // B6
    add_room(c, 0.25f, 0.9f);
    c.finish(0.78f, 0.002f, 0.1f);
    return c;
}

Clip card_pop() {
    // A card lifts off the table: a round upward pop.
    Clip c(0.16f);
    Voice v, h;
    for (size_t i = 0; i < c.size(); ++i) {
        const float t = Clip::time(i);
        const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.03f);
        const float f = glide(380, 950, t / 0.045f);
        c[i] += env * (v.sine(f) + 0.25f * h.sine(2 * f));
    }
    add_burst(c, 0, 3000, 1, 0.002f, 0.4f, 231);
    c.finish(0.8f, 0.0005f, 0.03f);
    return c;
}

Clip button_sound() {
    // A crisp, woody click.
    Clip c(0.1f);
    add_ping(c, 0, 1250, 0.6f, 0.032f);
    add_ping(c, 0, 2650, 0.25f, 0.014f);
    add_thump(c, 0, 500, 250, 0.02f, 0.024f, 0.5f);
    add_burst(c, 0, 4000, 1, 0.0015f, 0.5f, 241);
    c.finish(0.85f, 0.0003f, 0.02f);
    return c;
}

Clip transition_sound() {
    // The screen sweeps over: a long rising swoosh that lands softly.
    Clip c(0.9f);
    add_whoosh(c, 0, 0.85f, 300, 3500, 1200, 1.3f, 1.0f, 0.6f, 251);
    add_whoosh(c, 0.05f, 0.75f, 1500, 7000, 3000, 2.5f, 0.25f, 0.6f, 252);
    add_thump(c, 0.5f, 160, 70, 0.15f, 0.08f, 0.35f);
    add_room(c, 0.2f, 1.0f);
    c.finish(0.89f, 0.01f, 0.12f);
    return c;
}

}  // namespace

const std::vector<ClipRecipe>& clip_recipes() {
    static const std::vector<ClipRecipe> recipes = {
        {"BreakOut", break_out},
        {"BridgeGold", bridge_gold},
        {"Failed", failed},
        {"GoldFlight", gold_flight},
        {"PrizeChest", prize_chest},
        {"Upgrade", upgrade},
        {"ReachFinishCircle", reach_finish_circle},
        {"TubeCollect", tube_collect},
        {"VictoryPanelMovingCoin", victory_panel_moving_coin},
        {"VictoryPanelOpen", victory_panel_open},
        {"BallBounce", ball_bounce},
        {"BallFly", ball_fly},
        {"MiniSus", mini_sus},
        {"GoalSound", goal_sound},
        {"FaulSound", faul_sound},
        {"MatchStart", match_start},
        {"CardSwipe", card_swipe},
        {"TrainingCard", training_card},
        {"CardPop", card_pop},
        {"ButtonSound", button_sound},
        {"TransitionSound", transition_sound},
    };
    return recipes;
}

}  // namespace sound
