#pragma once
// The first-run tutorial overlay ("Templates/Tutorial"): a dark backdrop whose children are
// the steps, from the welcome through the first match, a signing, the bench, training and
// the player list.
namespace tl {
class Engine;
class Resources;
}  // namespace tl

void register_tutorial_template(tl::Engine& engine, tl::Resources& resources);
