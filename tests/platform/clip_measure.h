#pragma once
// Measures of a generated sound clip as a small speaker would play it: length, peak,
// loudness (over the whole clip and over its loudest tenth of a second), the lead-in
// before anything is heard, and how its energy spreads over the spectrum.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace clip_measure {

struct Pcm {
    int rate = 0;
    std::vector<float> samples;  // mono, full scale = 1
};

// A mono 16-bit PCM WAV as the sound generator writes it.
inline Pcm read_wav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + static_cast<size_t>(i)));
        return v;
    };
    auto u16 = [&](size_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(at)) | (static_cast<uint8_t>(bytes.at(at + 1)) << 8));
    };
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF" || std::string(bytes.data() + 8, 4) != "WAVE")
        throw std::runtime_error(file.string() + ": not a WAV file");
    Pcm pcm;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        const size_t size = u32(at + 4);
        if (id == "fmt ") {
            if (u16(at + 8) != 1 || u16(at + 10) != 1 || u16(at + 22) != 16)
                throw std::runtime_error(file.string() + ": not mono 16-bit PCM");
            pcm.rate = static_cast<int>(u32(at + 12));
        } else if (id == "data") {
            const size_t n = std::min(size, bytes.size() - at - 8) / 2;
            pcm.samples.resize(n);
            for (size_t i = 0; i < n; ++i)
                pcm.samples[i] = static_cast<float>(static_cast<int16_t>(u16(at + 8 + 2 * i))) / 32768.0f;
        }
        at += 8 + size + (size & 1);
    }
    if (pcm.rate <= 0) throw std::runtime_error(file.string() + ": no format chunk");
    return pcm;
}

inline double db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

struct Figures {
    double seconds = 0;
    double peak_db = 0;   // dBFS
    double rms_db = 0;    // dBFS over the whole clip
    double loud_db = 0;   // dBFS of the loudest 100 ms
    double lead_in = 0;   // seconds before anything of it is heard
    double below_250 = 0;  // share of the energy below 250 Hz
    double band_300_4k = 0;  // share of the energy from 300 Hz to 4 kHz
};

inline void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2 * M_PI / static_cast<double>(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

inline Figures measure(const Pcm& pcm) {
    Figures f;
    const auto& s = pcm.samples;
    if (s.empty()) return f;
    f.seconds = static_cast<double>(s.size()) / pcm.rate;
    double peak = 0, sum = 0;
    for (float v : s) {
        peak = std::max(peak, static_cast<double>(std::abs(v)));
        sum += static_cast<double>(v) * v;
    }
    f.peak_db = db(peak);
    f.rms_db = db(std::sqrt(sum / static_cast<double>(s.size())));

    // The loudest window, sliding in steps of 5 ms; a clip shorter than the window counts whole.
    const size_t window = std::min(s.size(), static_cast<size_t>(pcm.rate / 10));
    const size_t hop = std::max<size_t>(1, static_cast<size_t>(pcm.rate / 200));
    double loudest = 0;
    for (size_t start = 0; start + window <= s.size(); start += hop) {
        double e = 0;
        for (size_t i = start; i < start + window; ++i) e += static_cast<double>(s[i]) * s[i];
        loudest = std::max(loudest, e / static_cast<double>(window));
    }
    f.loud_db = db(std::sqrt(loudest));

    // Heard from the first 10 ms that come within 20 dB of the loudest part: a quiet
    // rustle before the real sound counts as silence to a listener.
    const size_t tick = std::max<size_t>(2, static_cast<size_t>(pcm.rate / 100));
    size_t first = 0;
    for (; first + tick <= s.size(); first += tick / 2) {
        double e = 0;
        for (size_t i = first; i < first + tick; ++i) e += static_cast<double>(s[i]) * s[i];
        if (db(std::sqrt(e / static_cast<double>(tick))) >= f.loud_db - 20) break;
    }
    f.lead_in = static_cast<double>(first) / pcm.rate;

    size_t n = 1;
    while (n < s.size()) n <<= 1;
    std::vector<std::complex<double>> spectrum(n);
    for (size_t i = 0; i < s.size(); ++i) spectrum[i] = s[i];
    fft(spectrum);
    double total = 0, low = 0, band = 0;
    for (size_t k = 1; k <= n / 2; ++k) {
        const double hz = static_cast<double>(k) * pcm.rate / static_cast<double>(n);
        const double e = std::norm(spectrum[k]);
        total += e;
        if (hz < 250) low += e;
        if (hz >= 300 && hz <= 4000) band += e;
    }
    if (total > 0) {
        f.below_250 = low / total;
        f.band_300_4k = band / total;
    }
    return f;
}

}  // namespace clip_measure
