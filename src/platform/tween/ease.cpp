#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tl {

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;

// The sine eases run for every animation of a big set every frame, so they share one
// short polynomial instead of the library's sinf and cosf, which pay for range reduction
// the eases never need: sin(x) for |x| <= pi/2 as an odd degree-9 polynomial whose float
// coefficients were fitted for the least largest error (3e-9; in float arithmetic the
// error is the rounding, 1.5e-7).
float sine(float x) {
    const float x2 = x * x;
    return x * (1.0f + x2 * (-0.16666648f + x2 * (0.0083328998f + x2 * (-1.9800899e-4f + x2 * 2.5904894e-6f))));
}

float linear(float t) { return t; }

float in_sine(float t) { return 1.0f - sine((1.0f - t) * kHalfPi); }  // 1 - cos(t pi/2)
float out_sine(float t) { return sine(t * kHalfPi); }
float in_out_sine(float t) { return 0.5f + 0.5f * sine((t - 0.5f) * 2 * kHalfPi); }  // (1 - cos(t pi)) / 2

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

}  // namespace

const std::array<EaseInfo, kEaseCount> kEases{{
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

}  // namespace tl
