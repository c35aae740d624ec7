#pragma once
// The engine's demo screens, a program of their own (touchline-demo): what the engine can
// show without the game's rules.
#include "platform/app/runtime.h"

// Build indexes of the demo screens.
inline constexpr int kUiDemoScene = 0;    // the UI toolkit in the game's look
inline constexpr int kDemo3dScene = 1;    // a 3D showcase on a training pitch
inline constexpr int kBallDemoScene = 2;  // a swinging ball that counts its taps

void register_demos(tl::Runtime& runtime);
