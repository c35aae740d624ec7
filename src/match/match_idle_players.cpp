/*
 * Keeps its figure in the running animation during each frame of GameState::Normal.
 */
#include "match/match_idle_players.h"

#include "core/level_manager.h"
#include "match/match_anim.h"

void MatchIdlePlayers::update() {
    if (LevelManager::gamestate == GameState::Normal) SetMatchAnim(object(), 0);
}
