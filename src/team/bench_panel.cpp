/*
 * Slides a strip of cards in and out and keeps the order of its objects equal to a sorted list.
 * The list is gathered once, at creation, from the cards under the scroll content.
 */
#include "team/bench_panel.h"

#include "platform/tween/tween.h"
#include "platform/ui/layout.h"
#include "team/card.h"
#include "team/card_panel.h"

thread_local tl::Ref<BenchPanel> BenchPanel::instance;

void BenchPanel::on_create() {
    instance = this;
    rectTransform = object().rect();
    // Found by place, so the scroll rect must stay the first child of the first child.
    scrollRect = object().child(0)->child(0)->get_component<tl::ScrollRect>();
    std::vector<Card*> found;
    scrollRect->content->object().get_components_in_children(found);
    cardsInContent.assign(found.begin(), found.end());
}

void BenchPanel::OpenCloseUI() {
    isOpen = !isOpen;
    // A toggle in mid-slide stops the old slide, and the new one starts from the current offset
    // without a jump.
    openTween.kill();
    tl::Ref<tl::RectTransform> panel = rectTransform;
    openTween = tl::animate(rectTransform->offset_min().x, isOpen ? 0.0f : top, 1.0f, [panel](float v) {
                    if (!panel) return;
                    panel->set_offset_min({v, 0});
                    panel->set_offset_max({v, 0});
                })
                    .ease(tl::Ease::InOutSine)
                    .bind(object());
}

void BenchPanel::SortList(bool forceUpdate) {
    std::vector<tl::Ref<Card>> ordered = cardsInContent;
    CardPanel::SortCards(ordered);
    cardsInContent = ordered;
    // Without this only the list would be sorted, not the objects on the screen.
    for (size_t i = 0; i < cardsInContent.size(); ++i)
        cardsInContent[i]->object().set_sibling_index(static_cast<int>(i));
    if (forceUpdate) tl::rebuild_layout(*scrollRect->content);
}
