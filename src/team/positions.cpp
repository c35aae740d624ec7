#include "team/positions.h"

#include <cmath>

#include "platform/tween/tween.h"

namespace {
// A blink shows this many shades on its way from one end to the other: a slow fade looks
// the same as one that changes every frame, and the window draws half as often.
constexpr float kBlinkShades = 16;
}  // namespace

void Positions::on_create() {
    bgImg = object().get_component<tl::Image>();
    startAlpha = bgImg->color().a;
}

void Positions::FadeTo(float alpha, float duration, bool blink) {
    const tl::Color from = bgImg->color();
    colorTween.kill();
    tl::Ref<tl::Image> img = bgImg;
    const float span = alpha - from.a;
    auto t = tl::animate(from, from.with_alpha(alpha), duration, [img, blink, from, span](tl::Color c) {
        if (!img) return;
        if (blink && span != 0) c.a = from.a + std::round((c.a - from.a) / span * kBlinkShades) / kBlinkShades * span;
        img->set_color(c);
    });
    if (blink) t.loops(-1, tl::Loop::Yoyo).steps(static_cast<int>(kBlinkShades));
    colorTween = t.bind(object());
}

void Positions::ChangeTransperancy(float alpha) { FadeTo(alpha, 0.5f, false); }
void Positions::MakeBgBlink() { FadeTo(0.6f, 0.5f, true); }
void Positions::ResetColor() { FadeTo(startAlpha, 0.25f, false); }
