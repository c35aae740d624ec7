#pragma once
// The coin display: a coin icon and the balance label. Counts the label to the balance,
// pulses it, and lets coins fly from a point of the screen into the icon.
#include "platform/core/component.h"
#include "platform/tween/curve.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class CashPanel : public tl::ComponentT<CashPanel> {
public:
    static thread_local tl::Ref<CashPanel> instance;
    tl::AnimationCurve cashSendCurve;  // the first leg of each coin's flight

    void on_create() override;
    void on_start() override;

    // Adds coins to the balance; the label follows when an animation runs.
    static void SetCoin(int coin);
    void CashTextAnimate(float duration);
    void SendImage(tl::Object& startPos, int count, tl::Vec3 posToSet);

private:
    tl::Ref<tl::Text> cashText;
    tl::Ref<tl::Image> cashImage;
};
