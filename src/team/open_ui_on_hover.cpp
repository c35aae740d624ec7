#include "platform/core/service.h"
#include "team/open_ui_on_hover.h"

#include "platform/core/input.h"
#include "platform/core/rect_transform.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "training/player.h"

void OpenUIOnHover::update() {
    // The area watches the pointer itself: while a card is held, the press blocker covers
    // the whole screen, so the UI's hover events never reach anything beneath it.
    const bool inside = object().rect()->world_rect().contains(tl::service<tl::Input>().pointer_position());
    if (inside && !pointerInside) OpenIfHasCard();
    pointerInside = inside;
}

void OpenUIOnHover::OpenIfHasCard() {
    if (Player::instance && Player::instance->selectedCard && CardPanel::instance && !CardPanel::instance->isOpen)
        CardPanel::instance->OpenCloseUI();
}
