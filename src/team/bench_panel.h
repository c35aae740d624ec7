#pragma once
// A second card strip that slides in from the side; nothing puts cards into it.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/scroll_rect.h"

class Card;

class BenchPanel : public tl::ComponentT<BenchPanel> {
public:
    static thread_local tl::Ref<BenchPanel> instance;
    tl::Ref<tl::RectTransform> rectTransform;
    float top = 0;
    tl::Ref<tl::ScrollRect> scrollRect;
    std::vector<tl::Ref<Card>> cardsInContent;
    float panelHeight = 0;
    bool isOpen = false;

    void on_create() override;
    void OpenCloseUI();
    void SortList(bool forceUpdate);

private:
    tl::Tween openTween;
};
