#pragma once
// The match scene (build index 1).
namespace tl {
class Engine;
struct Scene;
}  // namespace tl

void build_match_scene(tl::Engine& engine, tl::Scene& scene);
