#include "team/positions.h"

#include "platform/tween/tween.h"

void Positions::on_create() {
    bgImg = object().get_component<tl::Image>();
    startAlpha = bgImg->color().a;
}

void Positions::FadeTo(float alpha, float duration, bool blink) {
    const tl::Color from = bgImg->color();
    colorTween.kill();
    tl::Ref<tl::Image> img = bgImg;
    auto t = tl::animate(from, from.with_alpha(alpha), duration, [img](tl::Color c) {
        if (img) img->set_color(c);
    });
    if (blink) t.loops(-1, tl::Loop::Yoyo);
    colorTween = t.bind(object());
}

void Positions::ChangeTransperancy(float alpha) { FadeTo(alpha, 0.5f, false); }
void Positions::MakeBgBlink() { FadeTo(0.6f, 0.5f, true); }
void Positions::ResetColor() { FadeTo(startAlpha, 0.25f, false); }
