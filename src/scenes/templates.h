#pragma once
// The object templates the game clones: the player card, a player-list row, the floating
// level-up label and the first-run tutorial overlay. Each is built once into the
// template store and registered by path ("Templates/Card", ...).
namespace tl {
class Engine;
class Resources;
}  // namespace tl

void register_templates(tl::Engine& engine, tl::Resources& resources);

// Sizes of the card, shared with the pitch and hand layouts.
inline constexpr float kCardWidth = 176;
inline constexpr float kCardHeight = 236;
