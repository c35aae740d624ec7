/*
 * Carries the whole group forward at speed units per second while the game state is Normal;
 * Resetter takes it back to the origin and sets its figures' animation to 5.
 */
#include "match/mom_idles.h"

#include "core/level_manager.h"
#include "match/match_anim.h"
#include "platform/core/engine.h"

thread_local tl::Ref<MomIdles> MomIdles::instance;

void MomIdles::update() {
    if (LevelManager::gamestate != GameState::Normal) return;
    object().set_position(object().position() + object().forward() * (speed * tl::engine().time().delta_time));
}

void MomIdles::Resetter() {
    object().set_position(tl::Vec3(0));
    // The last figure keeps what it was doing.
    for (int i = 0; i < object().child_count() - 1; ++i) SetMatchAnim(*object().child(i), 5);
}
