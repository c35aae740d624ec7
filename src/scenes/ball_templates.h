#pragma once
// The drill balls the players kick: "Templates/Ball", "Templates/WaterBall" and
// "Templates/GoldBall", each worth the experience of its type (1, 2 and 3).
namespace tl {
class Engine;
class Resources;
}  // namespace tl

void register_ball_templates(tl::Engine& engine, tl::Resources& resources);
