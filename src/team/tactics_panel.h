#pragma once
// A panel that slides up from below; its horizontal list snaps to seven stops and
// enlarges the item at the chosen stop.
#include <array>

#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/scroll_rect.h"

class TacticsPanel : public tl::ComponentT<TacticsPanel> {
public:
    static thread_local tl::Ref<TacticsPanel> instance;
    tl::Ref<tl::RectTransform> rectTransform;
    float top = 0;
    float panelHeight = 0;
    bool isOpen = false;

    void on_create() override;
    void update() override;
    void OpenCloseUI();

    // One frame of the snapping, with the pointer held or not.
    void Snap(bool pointerHeld);
    float scrollPosition() const { return scrollPos; }

private:
    tl::Tween openTween;
    tl::Ref<tl::ScrollRect> scrollRect;
    std::array<float, 7> pos{};
    float scrollPos = 0;
};
