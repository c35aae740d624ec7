#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tl {

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
constexpr float kPi = std::numbers::pi_v<float>;

float linear(float t) { return t; }

float in_sine(float t) { return 1.0f - std::cos(t * kHalfPi); }
float out_sine(float t) { return std::sin(t * kHalfPi); }
float in_out_sine(float t) { return 0.5f * (1.0f - std::cos(t * kPi)); }

float in_quad(float t) { return t * t; }
float out_quad(float t) { return t * (2.0f - t); }
float in_out_quad(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    const float u = 2.0f - 2.0f * t;
    return 1.0f - 0.5f * u * u;
}

float in_cubic(float t) { return t * t * t; }
float out_cubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float in_out_cubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = 2.0f - 2.0f * t;
    return 1.0f - 0.5f * u * u * u;
}

// The circular eases take a square root of 1 - t²; clamping keeps overshooting curves
// (an authored curve feeding t slightly past 1) out of NaN.
float root(float x) { return std::sqrt(std::max(0.0f, x)); }
float in_circ(float t) { return 1.0f - root(1.0f - t * t); }
float out_circ(float t) {
    const float u = t - 1.0f;
    return root(1.0f - u * u);
}
float in_out_circ(float t) {
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (1.0f - root(1.0f - u * u));
    }
    const float u = 2.0f - 2.0f * t;
    return 0.5f * (1.0f + root(1.0f - u * u));
}

constexpr std::array<EaseInfo, kEaseCount> kTable{{
    {"Linear", linear},
    {"InSine", in_sine},
    {"OutSine", out_sine},
    {"InOutSine", in_out_sine},
    {"InQuad", in_quad},
    {"OutQuad", out_quad},
    {"InOutQuad", in_out_quad},
    {"InCubic", in_cubic},
    {"OutCubic", out_cubic},
    {"InOutCubic", in_out_cubic},
    {"InCirc", in_circ},
    {"OutCirc", out_circ},
    {"InOutCirc", in_out_circ},
}};

}  // namespace

const EaseInfo& ease_info(Ease ease) { return kTable[static_cast<size_t>(ease)]; }

}  // namespace tl
