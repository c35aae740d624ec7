#pragma once
// A side panel that slides in from the left, over a dark backdrop.
#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

class ShopPanel : public tl::ComponentT<ShopPanel> {
public:
    static thread_local tl::Ref<ShopPanel> instance;
    tl::Ref<tl::RectTransform> rectTransform;
    float left = 0;
    float panelWidth = 0;
    bool isOpen = false;
    // Shown from the start of opening until the panel has slid out again.
    tl::Ref<tl::Image> backdrop;

    void on_create() override;
    void OpenCloseUI();

private:
    tl::Tween openTween;
};
