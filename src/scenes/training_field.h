#pragma once
// The 3D training field behind the training screen: the places where the models stand
// and slide in and out, the stadium with its goal, cones and targets, the camera and the
// sun. It also holds the small camera that films the model for the training card.
namespace tl {
class Engine;
class Object;
}  // namespace tl

void build_training_field(tl::Engine& engine);

// The render layer of the player models: the card camera draws only this layer.
inline constexpr int kModelLayer = 5;
// The stage the purchase screen's camera shows a new signing on, which no other camera draws.
inline constexpr int kStageLayer = 6;
