/*
 * Sets the shared game state to Normal, which Player::update requires before it releases a dragged
 * card, and leaves the top strip alone where none exists.
 */
#include "training/play_area.h"

#include "core/game_types.h"
#include "core/level_manager.h"
#include "platform/core/object.h"
#include "settings/upper_panel.h"

thread_local tl::Ref<PlayArea> PlayArea::instance;

void PlayArea::GameStart() {
    LevelManager::gamestate = GameState::Normal;
    if (UpperPanel::instance) {
        tl::Object& upper = UpperPanel::instance->object();
        upper.child(0)->set_active(true);
        upper.child(1)->set_active(false);
    }
    object().set_active(false);
}
