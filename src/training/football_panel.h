#pragma once
// The training screen over the 3D training field: the trained player's card, level,
// rating and experience bar, the tap hint, and the buttons to switch players and leave.
#include <memory>

#include "core/card_data.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class FieldCard;

class FootballPanel : public tl::ComponentT<FootballPanel> {
public:
    static thread_local tl::Ref<FootballPanel> instance;
    tl::Ref<tl::Image> expFillImg;
    tl::Ref<tl::Image> posImg;
    tl::Ref<tl::Text> levelText;
    tl::Ref<tl::Text> overallText;
    tl::Ref<FieldCard> fieldCard;
    int savedIndex = 0;
    int savedIndexInSelectUI = 0;
    tl::Ref<tl::Object> tapToTrainObj;
    tl::Ref<tl::Object> middleBar;

    void on_create() override;
    void SetFieldCard(const std::shared_ptr<CardData>& cardData, bool instantStadMove, float startPlayerInputDelay,
                      bool susModelActive);
    void UpdateExpUI(float startVal, float endVal, float delay);
    void UpdateUIDatas(const CardData& cardData);
    void CreateLevelUpText();
    void SwapPlayer(bool right);
    void ExitTraining();
    void CloseTapObject();
    // True from the way into training until DONE: the list switches players only then.
    bool InUse() const { return inUse; }

private:
    void SameStuff(tl::Object& firstPlayer, const std::shared_ptr<CardData>& firstPlayerData, int nextPlayerToGetIndex,
                   bool right);
    bool inUse = false;
    bool waitForExpReset = false;
    float lastEndVal = 0;
    tl::Tween expTween;
    tl::Tween levelTextTween;
    // The delayed start of the effort input: cancelled when the player is switched again
    // or the view is left, so no training runs on after DONE.
    tl::Tween inputStartTween;
};
