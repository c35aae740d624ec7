#pragma once
#include "platform/app/runtime.h"

// Registers the game's scenes and resources on a runtime.
void register_game(tl::Runtime& runtime);
