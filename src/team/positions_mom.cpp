/*
 * Keeps the pitch slots in child order and highlights where a dragged card may go. Switching the
 * highlight on makes the matching slots blink and dims the rest; switching it off fades them all
 * back to their starting alpha.
 */
#include "team/positions_mom.h"

#include "team/positions.h"

thread_local tl::Ref<PositionsMom> PositionsMom::instance;

void PositionsMom::on_create() {
    instance = this;
    allPositions.clear();
    allOverlays.clear();
    for (tl::Object* child : object().children()) allPositions.push_back(child->get_component<Positions>());
    tl::Object* holder = object().parent()->child(0);
    for (tl::Object* overlay : holder->children()) {
        allOverlays.push_back(overlay);
        overlay->set_active(false);
    }
}

void PositionsMom::SetOverlayOnField(PositionEnum position, bool value) {
    // Overlays are indexed by the position's number, so their child order must follow
    // PositionEnum; at() throws if there are too few.
    allOverlays.at(static_cast<size_t>(position))->set_active(value && onlySlot < 0);
    if (!value) {
        for (auto& slot : allPositions) slot->ResetColor();
        return;
    }
    for (size_t i = 0; i < allPositions.size(); ++i) {
        Positions& slot = *allPositions[i];
        if (slot.position == position && (onlySlot < 0 || static_cast<int>(i) == onlySlot)) {
            slot.MakeBgBlink();
        } else {
            slot.ChangeTransperancy(0.2f);
        }
    }
}
