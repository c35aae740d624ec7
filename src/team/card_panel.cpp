/*
 * Slides the hand in and out and keeps its cards in display order. Opening or closing runs two
 * tweens of equal length, one moving the panel and one the pitch's bottom edge, with input blocked
 * until the pitch's tween ends. Sorting reorders cardsInContent first and then makes the object
 * order match it.
 */
#include "team/card_panel.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "core/transition_input_blocker.h"
#include "platform/tween/tween.h"
#include "platform/ui/layout.h"
#include "team/card.h"

thread_local tl::Ref<CardPanel> CardPanel::instance;

void CardPanel::on_create() {
    instance = this;
    rectTransform = object().rect();
    scrollRect = object().child(0)->child(0)->get_component<tl::ScrollRect>();
}

void CardPanel::OpenCloseUI() {
    TransitionInputBlocker::instance->StartBlock();
    AudioManager::Play(AudioClipName::ButtonSound);
    isOpen = !isOpen;
    openTween.kill();
    tl::Ref<tl::RectTransform> panel = rectTransform;
    // The tweened value is the negated offset, the distance below the open place. With top = 480 a
    // closed panel has offset -480, so v is 480 and opening runs it down to 0. Starting from the
    // present offset avoids a jump when the panel is partway.
    const float v = -rectTransform->offset_min().y;
    openTween = tl::animate(v, isOpen ? 0.0f : top, 0.5f, [panel](float x) {
                    if (!panel) return;
                    panel->set_offset_min({0, -x});
                    panel->set_offset_max({0, -x});
                })
                    .ease(tl::Ease::InOutSine)
                    .bind(object());
    fieldTween.kill();
    tl::Ref<tl::RectTransform> field = fieldRect;
    const float w = fieldRect->offset_min().y;
    // Only the lower offset changes, so the pitch's bottom edge rises by top while the panel comes
    // up by the same amount.
    fieldTween = tl::animate(w, isOpen ? top : 0.0f, 0.5f, [field](float y) {
                     if (field) field->set_offset_min({0, y});
                 })
                     .ease(tl::Ease::InOutSine)
                     .on_complete([] {
                         if (TransitionInputBlocker::instance) TransitionInputBlocker::instance->StopBlock();
                     })
                     .bind(object());
}

void CardPanel::SortCards(std::vector<tl::Ref<Card>>& cards) {
    std::stable_sort(cards.begin(), cards.end(), [](const tl::Ref<Card>& a, const tl::Ref<Card>& b) {
        if (a->pos != b->pos) return static_cast<int>(a->pos) < static_cast<int>(b->pos);
        return a->overall > b->overall;
    });
}

void CardPanel::SortList(bool forceUpdate) {
    std::vector<tl::Ref<Card>> ordered = cardsInContent;
    SortCards(ordered);
    cardsInContent = ordered;
    for (size_t i = 0; i < cardsInContent.size(); ++i)
        cardsInContent[i]->object().set_sibling_index(static_cast<int>(i));
    if (forceUpdate) tl::rebuild_layout(*scrollRect->content);
    if (emptyHint) emptyHint->set_active(cardsInContent.empty());
}
