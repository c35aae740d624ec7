#pragma once
// Repeatable randomness: the same seed gives the same draws on every machine
// (no standard-library distributions, whose results differ between libraries).
#include <cstdint>

#include "platform/core/math.h"

namespace tl {

class Random {
public:
    explicit Random(uint64_t seed = 1) { set_seed(seed); }
    void set_seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t next_u32();
    // Uniform in [0, 1).
    double next_double();
    // Uniform integer in [min, max); min when max <= min.
    int range(int min, int max);
    // Uniform float in [min, max], both ends included.
    float range(float min, float max);
    // A uniform point inside the unit circle.
    Vec2 inside_unit_circle();
    // A uniformly random rotation.
    Quat rotation_uniform();

private:
    uint64_t seed_ = 1;
    uint64_t s_[4]{};
};

}  // namespace tl
