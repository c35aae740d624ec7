/*
 * Defines the runner's shared instance and a reset with an empty body.
 */
#include "match/end_match_player.h"

tl::Ref<EndMatchPlayer> EndMatchPlayer::instance;

void EndMatchPlayer::ResetAllGame() {}
