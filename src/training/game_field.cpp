/*
 * Holds the storage of the per-thread instance, which is null until on_create runs.
 */
#include "training/game_field.h"

thread_local tl::Ref<GameField> GameField::instance;
