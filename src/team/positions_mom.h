#pragma once
// The container of the eleven pitch slots, and the drag highlight of a position.
#include <vector>

#include "core/game_types.h"
#include "platform/core/component.h"

class Positions;

class PositionsMom : public tl::ComponentT<PositionsMom> {
public:
    std::vector<tl::Ref<Positions>> allPositions;  // in slot order (the children's order)
    std::vector<tl::Ref<tl::Object>> allOverlays;  // by position
    // A slot that alone takes the dragged card (the guide's drag step), or -1: while it is
    // set, only that slot blinks and the position's band stays off.
    int onlySlot = -1;
    static thread_local tl::Ref<PositionsMom> instance;

    void on_create() override;
    void SetOverlayOnField(PositionEnum position, bool value);
};
