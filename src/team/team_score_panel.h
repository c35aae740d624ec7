#pragma once
// The team power display: the sum of the ratings of the owned players on the pitch as a
// number and a fill bar (full at 1100). The match button needs eleven players placed.
#include "core/card_data.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class TeamScorePanel : public tl::ComponentT<TeamScorePanel> {
public:
    tl::Ref<tl::Text> teamPowerText;
    static thread_local tl::Ref<TeamScorePanel> instance;
    int teamPower = 0;
    int placedPlayerCount = 0;

    void on_create() override;
    void on_start() override;
    void RecalculateAll();
    void ChangeTeamPower(const CardData& cardData, bool add);

private:
    void Refresh();
    tl::Ref<tl::Image> fillImg;
    tl::Tween fillValueTween;
    tl::Tween teamValueTween;
    tl::Tween scaleTween;
    float fillValue = 0;  // the fill animation's current value
};
