/*
 * Defines the shared instance that on_create points at the live board.
 */
#include "match/score_board.h"

tl::Ref<ScoreBoard> ScoreBoard::instance;
