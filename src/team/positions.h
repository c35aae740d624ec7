#pragma once
// One pitch slot: the playing position it takes, its background, and the card flying in.
#include "core/game_types.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

class Card;

class Positions : public tl::ComponentT<Positions> {
public:
    tl::Ref<Card> incomingCard;
    PositionEnum position = PositionEnum::Atk;

    void on_create() override;
    void ChangeTransperancy(float alpha);
    void MakeBgBlink();
    void ResetColor();

private:
    void FadeTo(float alpha, float duration, bool blink);
    tl::Tween colorTween;
    tl::Ref<tl::Image> bgImg;
    float startAlpha = 1;
};
