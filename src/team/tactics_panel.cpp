/*
 * Slides the panel between y = -top and y = 0, and while it is open makes its list settle on
 * evenly spaced stops. OpenCloseUI flips isOpen, and update runs Snap only while that is set. In
 * Snap a held pointer records the list's position in scrollPos; after release that stored value
 * keeps naming the stop the list eases to.
 */
#include "platform/core/service.h"
#include "team/tactics_panel.h"

#include "platform/core/input.h"
#include "platform/tween/tween.h"

thread_local tl::Ref<TacticsPanel> TacticsPanel::instance;

void TacticsPanel::on_create() {
    instance = this;
    rectTransform = object().rect();
    scrollRect = object().child(0)->child(0)->get_component<tl::ScrollRect>();
}

// Starts from the panel's current offset, so a toggle in mid-slide turns back without a jump. The
// tween runs on the negated offset: 0 is open, top is closed, and writing -v to both offsets moves
// the panel without resizing it.
void TacticsPanel::OpenCloseUI() {
    isOpen = !isOpen;
    openTween.kill();
    tl::Ref<tl::RectTransform> panel = rectTransform;
    openTween = tl::animate(-rectTransform->offset_min().y, isOpen ? 0.0f : top, 1.0f, [panel](float v) {
                    if (!panel) return;
                    panel->set_offset_min({0, -v});
                    panel->set_offset_max({0, -v});
                })
                    .ease(tl::Ease::InOutSine)
                    .bind(object());
}

void TacticsPanel::update() {
    if (isOpen) Snap(tl::service<tl::Input>().pointer_held());
}

void TacticsPanel::Snap(bool pointerHeld) {
    const int n = static_cast<int>(pos.size());
    // Seven stops give a step of 1/6 and a half step of 1/12. A release at 0.40 lies between 0.25
    // and 0.417, so stop 2 at 0.333 is chosen and the first frame moves the list to about 0.393.
    const float step = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) pos[static_cast<size_t>(i)] = step * static_cast<float>(i);
    const float half = step * 0.5f;
    auto within = [&](int i) {
        return scrollPos > pos[static_cast<size_t>(i)] - half && scrollPos < pos[static_cast<size_t>(i)] + half;
    };
    if (pointerHeld) {
        scrollPos = scrollRect->horizontal_normalized_position();
    } else {
        for (int i = 0; i < n; ++i) {
            if (!within(i)) continue;
            const float value = scrollRect->horizontal_normalized_position();
            scrollRect->set_horizontal_normalized_position(value + 0.1f * (pos[static_cast<size_t>(i)] - value));
            break;
        }
    }
    tl::Object& content = scrollRect->content->object();
    for (int i = 0; i < n && i < content.child_count(); ++i) {
        tl::Object& item = *content.child(i);
        const float c = within(i) ? 1.0f : 0.7f;
        const tl::Vec3 s = item.local_scale();
        item.set_local_scale({s.x + 0.1f * (c - s.x), s.y + 0.1f * (c - s.y), 0});
    }
}
