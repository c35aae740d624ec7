#pragma once
// A panel that the A key slides in and out.
#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"

class TrainingPanel : public tl::ComponentT<TrainingPanel> {
public:
    static thread_local tl::Ref<TrainingPanel> instance;
    tl::Ref<tl::RectTransform> rectTransform;
    float top = 0;
    float panelHeight = 0;
    bool isOpen = false;

    void on_create() override;
    void update() override;
    void OpenCloseUI();

private:
    tl::Tween openTween;
};
