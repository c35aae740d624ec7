#pragma once
// The end-of-level pop-ups of the squad screen (the victory panel with its bonus meter,
// the loss panel), the start area, and the training view's input surface.
namespace tl {
class Engine;
}

// Builds them on a canvas of their own over the screen's "Canvas"; the input surface gets
// one under every other canvas, so that it only takes the presses nothing else takes.
void build_reward_panels(tl::Engine& engine);

// The bonus meter's pointer: how far it stands from the meter's centre, and the
// multipliers of its zones from left to right. Shared with the tests.
inline constexpr float kMeterSwing = 340;  // the pointer's turning points, either side
inline constexpr float kMeterSweep = 1.2f;  // seconds from one side to the other
inline constexpr int kMeterZones[7] = {2, 3, 4, 5, 4, 3, 2};
inline constexpr float kMeterZoneWidths[7] = {130, 110, 100, 100, 100, 110, 130};
