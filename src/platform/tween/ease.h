#pragma once
// Easing curves as data: every named ease is one row of a single table (name, function),
// looked up by the enum. Animations that name no ease use Ease::OutQuad.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tl {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InOutCirc,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutCirc) + 1;

struct EaseInfo {
    std::string_view name;  // "InOutSine"
    float (*fn)(float t);   // 0 -> 0, 1 -> 1 (within float rounding; evaluate() makes it exact)
};

// The table, indexed by Ease.
extern const std::array<EaseInfo, kEaseCount> kEases;
inline const EaseInfo& ease_info(Ease ease) { return kEases[static_cast<size_t>(ease)]; }

// Eased progress for t in [0, 1]. The ends are exact, so an animation lands on its end
// value to the bit.
inline float evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return ease_info(ease).fn(t);
}

}  // namespace tl
