/*
 * Declares a card view that finds its texts and images among its children and keeps the rating and
 * manager index of the card last shown.
 */
#pragma once
// The card shown on the training screen.
#include <memory>

#include "core/card_data.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class FieldCard : public tl::ComponentT<FieldCard> {
public:
    void on_start() override;
    void SetCard(const CardData& cardData);

private:
    void FindParts();
    tl::Ref<tl::Text> cardNameText;
    tl::Ref<tl::Text> overallText;
    tl::Ref<tl::Image> cardPos;
    tl::Ref<tl::Image> cardPic;
    int overall = 0;
    int savedIndex = 0;
};
