#include "platform/anim/curve.h"

#include <algorithm>
#include <cassert>

namespace tl {

KeyCurve::KeyCurve(int channels, std::vector<ClipKey> keys) : channels_(channels), keys_(std::move(keys)) {
    assert(channels >= 1 && channels <= 4);
    std::stable_sort(keys_.begin(), keys_.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    const size_t n = keys_.size();
    tangents_.assign(n, Vec4(0));
    // Interior keys take the weighted average slope of their two segments, unless the value
    // turns there, where a flat tangent keeps the curve inside the keyed range. End keys
    // stay flat, so a looping pose eases through its seam.
    for (size_t i = 1; i + 1 < n; ++i) {
        const float dt0 = keys_[i].time - keys_[i - 1].time;
        const float dt1 = keys_[i + 1].time - keys_[i].time;
        if (dt0 <= 0 || dt1 <= 0) continue;
        for (int c = 0; c < channels_; ++c) {
            const float s0 = (keys_[i].value[c] - keys_[i - 1].value[c]) / dt0;
            const float s1 = (keys_[i + 1].value[c] - keys_[i].value[c]) / dt1;
            if (s0 * s1 <= 0) continue;
            float m = (s0 * dt1 + s1 * dt0) / (dt0 + dt1);
            // Clamp as monotone cubic interpolation does, so no segment overshoots.
            const float lim = 3.0f * std::min(std::abs(s0), std::abs(s1));
            if (std::abs(m) > lim) m = m > 0 ? lim : -lim;
            tangents_[i][c] = m;
        }
    }
}

Vec4 KeyCurve::sample(float t) const {
    if (keys_.empty()) return Vec4(0);
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    const auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float v, const ClipKey& k) { return v < k.time; });
    const size_t i1 = static_cast<size_t>(it - keys_.begin());
    const size_t i0 = i1 - 1;
    const ClipKey& a = keys_[i0];
    const ClipKey& b = keys_[i1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    const float u = (t - a.time) / span;
    switch (a.interp) {
        case Interp::Step: return a.value;
        case Interp::Linear: return a.value + (b.value - a.value) * u;
        case Interp::Smooth: break;
    }
    // Cubic Hermite between the two keys.
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return a.value * h00 + tangents_[i0] * (h10 * span) + b.value * h01 + tangents_[i1] * (h11 * span);
}

}  // namespace tl
