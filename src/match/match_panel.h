#pragma once
// The match setup popup: both teams' powers and the button that starts the match.
#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class MatchPanel : public tl::ComponentT<MatchPanel> {
public:
    static thread_local tl::Ref<MatchPanel> instance;
    int randomEnemyPower = 0;  // the opponent's power once the power table is used up

    void on_create() override;
    void OpenCloseUI();
    void SetMatchUI();
    // Bound to the play button.
    void MatchButton();
    bool open() const { return isOpen; }

private:
    tl::Tween openTween;
    tl::Ref<tl::RectTransform> bgRect;
    tl::Ref<tl::Image> blackBgImg;
    tl::Ref<tl::Text> ourScoreText;
    tl::Ref<tl::Text> enemyScoreText;
    bool isOpen = false;
};
