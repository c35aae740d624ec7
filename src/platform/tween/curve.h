#pragma once
// An authored curve: keyframes with a time, a value and in/out tangents, evaluated with
// cubic Hermite interpolation between neighbouring keys. Value animations use one as an
// ease (progress 0..1 in, eased progress out); clips use them for animated properties.
#include <initializer_list>
#include <vector>

namespace tl {

struct Keyframe {
    float time = 0;
    float value = 0;
    float in_tangent = 0;   // slope arriving at the key
    float out_tangent = 0;  // slope leaving the key
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: starts and stops gently.
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);

    // Keeps the keys sorted by time; a key at the time of an existing one replaces it.
    void add_key(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

    // Before the first key the first value, after the last key the last value; 0 when empty.
    float evaluate(float time) const;

private:
    void sort();
    std::vector<Keyframe> keys_;
};

}  // namespace tl
