#pragma once
// Keyframed values for clips: up to four channels that share their key times (a position,
// an Euler rotation, a colour, a field of view). Between keys a value moves linearly,
// smoothly (tangents from the neighbouring keys, flattened at turning points so that a pose
// never overshoots) or holds until the next key.
#include <vector>

#include "platform/core/math.h"

namespace tl {

enum class Interp { Smooth, Linear, Step };

struct ClipKey {
    float time = 0;
    Vec4 value{0};
    Interp interp = Interp::Smooth;  // how the value travels from this key to the next
};

class KeyCurve {
public:
    KeyCurve() = default;
    // Keys in any order; they are sorted by time. `channels` is 1..4.
    KeyCurve(int channels, std::vector<ClipKey> keys);

    int channels() const { return channels_; }
    const std::vector<ClipKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float end_time() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    // The value at time t; before the first key the first value, after the last the last.
    Vec4 sample(float t) const;

private:
    int channels_ = 1;
    std::vector<ClipKey> keys_;
    std::vector<Vec4> tangents_;  // slope per second at each key
};

}  // namespace tl
