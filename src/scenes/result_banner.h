#pragma once
// The banner that tells how a match ended, built hidden with the match scene.
namespace tl {
class Engine;
class Object;
}  // namespace tl

// A root canvas of its own, drawn over every other one (the transition's cover included).
tl::Object& build_result_banner(tl::Engine& engine);
