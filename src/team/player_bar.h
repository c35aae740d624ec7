#pragma once
// One row of the player list: picture, badge, name, rating and experience; locked rows
// (players the user does not own) show question marks.
#include <memory>
#include <string>

#include "core/card_data.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class PlayerBar : public tl::ComponentT<PlayerBar> {
public:
    int overall = 0;
    int currentExp = 0;
    int maxExp = 0;
    int position = 0;
    float expRatio = 0;
    std::string cardName;
    bool isLocked = false;
    std::shared_ptr<CardData> savedData;

    void on_create() override;
    void SetCard(const std::shared_ptr<CardData>& cardData);
    // Bound to the row's button.
    void PromptTraining();
    void ChangeTraining();

private:
    tl::Ref<tl::Image> cardPic;
    tl::Ref<tl::Image> posPic;
    tl::Ref<tl::Text> cardNameText;
    tl::Ref<tl::Text> cardOverall;
    tl::Ref<tl::Text> cardExp;
};
