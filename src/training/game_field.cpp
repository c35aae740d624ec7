/*
 * Defines the static instance through which training code reads field positions.
 */
#include "training/game_field.h"

tl::Ref<GameField> GameField::instance;
