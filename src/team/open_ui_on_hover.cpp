#include "team/open_ui_on_hover.h"

#include "team/card.h"
#include "team/card_panel.h"
#include "training/player.h"

void OpenUIOnHover::on_pointer_enter(tl::PointerEvent&) { OpenIfHasCard(); }

void OpenUIOnHover::OpenIfHasCard() {
    if (Player::instance && Player::instance->selectedCard && CardPanel::instance && !CardPanel::instance->isOpen)
        CardPanel::instance->OpenCloseUI();
}
