/*
 * Produces repeatable random values from a seed that set_seed expands into four words of state.
 * Every draw ends in next_u32, which advances that state, so the order and number of calls decide
 * what later callers get.
 */
#include "platform/core/random.h"

#include <cmath>

namespace tl {

namespace {
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must lie between 1 and 63, since k = 0 would shift by 64, which is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::set_seed(uint64_t seed) {
    seed_ = seed;
    // The four outputs come from different x through a one-to-one mix, so at most one is zero. An
    // all-zero state would give zeros forever.
    uint64_t x = seed;
    for (auto& s : s_) s = splitmix64(x);
}

uint32_t Random::next_u32() {
    // xoshiro256**
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] is changed below.
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return static_cast<uint32_t>(result >> 32);
}

double Random::next_double() { return next_u32() / 4294967296.0; }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The 64-bit span cannot overflow. For range(2, 5) the span is 3, and a draw of 2^31 gives 3 *
    // 2^31 >> 32 = 1, so 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(next_u32()) * span) >> 32));
}

float Random::range(float min, float max) {
    const double t = next_u32() / 4294967295.0;  // [0, 1] inclusive
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

// Points in the square's corners are redrawn, so the number of draws used varies.
Vec2 Random::inside_unit_circle() {
    for (;;) {
        const float x = static_cast<float>(next_double() * 2.0 - 1.0);
        const float y = static_cast<float>(next_double() * 2.0 - 1.0);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Quat Random::rotation_uniform() {
    // Shoemake's method: uniform over the sphere of unit quaternions.
    const double u1 = next_double(), u2 = next_double(), u3 = next_double();
    const double a = std::sqrt(1.0 - u1), b = std::sqrt(u1);
    const double t1 = 2.0 * M_PI * u2, t2 = 2.0 * M_PI * u3;
    return glm::normalize(Quat(static_cast<float>(b * std::cos(t2)), static_cast<float>(a * std::sin(t1)),
                               static_cast<float>(a * std::cos(t1)), static_cast<float>(b * std::sin(t2))));
}

}  // namespace tl
