#pragma once
// The hand: a strip at the bottom of the management screen holding every owned card that
// is not on the pitch, sorted by position and rating. It slides up with the pitch's
// bottom edge.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/scroll_rect.h"

class Card;

class CardPanel : public tl::ComponentT<CardPanel> {
public:
    tl::Ref<tl::RectTransform> rectTransform;
    tl::Ref<tl::ScrollRect> scrollRect;
    std::vector<tl::Ref<Card>> cardsInContent;
    float top = 0;
    float panelHeight = 0.25f;
    bool isOpen = false;
    tl::Ref<tl::RectTransform> fieldRect;
    tl::Ref<tl::Object> emptyHint;  // what the strip is for, shown while it holds no card
    static thread_local tl::Ref<CardPanel> instance;

    void on_create() override;
    void OpenCloseUI();
    void SortList(bool forceUpdate);

    // The hand's order: by position, then by rating, highest first; stable.
    static void SortCards(std::vector<tl::Ref<Card>>& cards);

private:
    tl::Tween openTween;
    tl::Tween fieldTween;
};
