#pragma once
// The commentated match (build index 2): the tug of war on a flat pitch, with the
// commentary box, the score and the tap area.
namespace tl {
class Engine;
struct Scene;
}  // namespace tl

void build_commentated_match_scene(tl::Engine& engine, tl::Scene& scene);
