#pragma once
// The coin display: a coin icon and the balance label. Counts the label to the balance,
// pulses it, and lets coins fly from a point of the screen into the icon.
#include <string>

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
    // A coin amount as the coin box shows it: in full up to 99999, then in three figures so
    // that it fits ("250K", "1.5M", "25.5M", "1.0B"), never rounded up past what there is.
    static std::string CoinText(int coins);
    void CashTextAnimate(float duration);
    void SendImage(tl::Object& startPos, int count, tl::Vec3 posToSet);

private:
    tl::Ref<tl::Text> cashText;
    int shownCoins = 0;  // the amount the label shows: the count's start (the text may be short)
    tl::Ref<tl::Image> cashImage;
};
