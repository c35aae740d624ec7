#pragma once
// The management scene (build index 0): the pitch, the hand, the panels and pop-ups of
// the squad screen, the training screen and the 3D training field behind it.
namespace tl {
class Engine;
struct Scene;
}  // namespace tl

void build_management_scene(tl::Engine& engine, tl::Scene& scene);
