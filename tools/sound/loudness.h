#pragma once
// Loudness as broadcast meters measure it: the signal through the K-weighting filters
// (a shelf that lifts the highs the way a head does, and a high-pass that drops what
// the ear barely hears), then the mean square of the loudest 400 ms window, in LUFS.
// A clip shorter than the window is heard against the silence after it, so a click
// counts for the little energy it has. Header-only: the sound generator levels its clips
// with it and the tests measure the written files with the same meter.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

// One biquad section, run over a whole signal.
struct Biquad {
    double b0, b1, b2, a1, a2;
    void run(std::vector<double>& x) const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : x) {
            const double y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
};

// The two K-weighting stages for a sample rate, from their analogue prototypes.
inline Biquad k_shelf(double rate) {
    const double f0 = 1681.974450955533, gain_db = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(M_PI * f0 / rate);
    const double vh = std::pow(10.0, gain_db / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}
inline Biquad k_highpass(double rate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(M_PI * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    return {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

constexpr double kSilence = -70;  // LUFS given to a clip with nothing in it

// The loudest 400 ms window of `samples` (full scale = 1), K-weighted, in LUFS; the
// window slides in steps of 10 ms.
inline double loudest_window(const std::vector<float>& samples, int rate) {
    std::vector<double> x(samples.begin(), samples.end());
    k_shelf(rate).run(x);
    k_highpass(rate).run(x);
    const size_t window = static_cast<size_t>(rate) * 4 / 10;
    const size_t hop = static_cast<size_t>(rate) / 100;
    x.resize(std::max(x.size(), window), 0.0);  // a short clip against the silence after it
    std::vector<double> sum(x.size() + 1, 0.0);
    for (size_t i = 0; i < x.size(); ++i) sum[i + 1] = sum[i] + x[i] * x[i];
    double loudest = 0;
    for (size_t start = 0; start + window <= x.size(); start += hop)
        loudest = std::max(loudest, (sum[start + window] - sum[start]) / static_cast<double>(window));
    if (x.size() > window && (x.size() - window) % hop)  // the last window, flush with the end
        loudest = std::max(loudest, (sum[x.size()] - sum[x.size() - window]) / static_cast<double>(window));
    return loudest > 0 ? std::max(kSilence, -0.691 + 10 * std::log10(loudest)) : kSilence;
}

}  // namespace loudness
