#pragma once
// The victory panel of the level progression: the level's coin reward, a collect button
// and a bonus meter that multiplies it. Key V opens it.
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

class VictoryPanel : public tl::ComponentT<VictoryPanel> {
public:
    static thread_local tl::Ref<VictoryPanel> instance;

    void on_create() override;
    void update() override;
    void VictoryCase(float delay);
    void CashTextAnimate(float duration);
    void CompleteButtonsHandleWithoutAdd();
    void CompleteButtonsHandleWithAdd();

private:
    void Open();
    void Collect(bool withBonus);
    tl::Ref<tl::Button> nextButton;
    tl::Ref<tl::Button> collectButton;
    tl::Ref<tl::Text> scoreText;
};
