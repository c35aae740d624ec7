#pragma once
// Easing curves as data: every named ease is one row of a single table (name, function),
// looked up by the enum. Animations that name no ease use Ease::OutQuad.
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
    float (*fn)(float t);   // 0 -> 0, 1 -> 1
};

// The table, indexed by Ease.
const EaseInfo& ease_info(Ease ease);

// Eased progress for t in [0, 1].
inline float evaluate(Ease ease, float t) { return ease_info(ease).fn(t); }

}  // namespace tl
