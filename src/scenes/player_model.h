#pragma once
// The 3D player models: a low-poly footballer in the kit of his playing position, with
// the clips of every pose the game plays, and the balls he plays with.
//
// One model, as the game reaches into it by child index:
//   root                          moved and turned by the training screen
//     [0] Performer               the animation controller; limb anchors in its rig
//           [0] Hips              the rig: spine, chest, neck, head, arms, legs
//           [1] Jersey  [2] Shorts  [3] Socks  [4] Boots  [5] Hair  [6] Face  [7] Gloves
//           [8] Body              skin; its material's colour is the skin tint (white =
//                                 natural), this model's own
//           [9] Beard             shown when he has one
//     [1] Ball                    the model's own ball, hidden until a drill shows it
//
// Models stand on the root's origin facing +z, about 1.85 units tall.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/controller.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

// Kit colours by playing position: attacker, midfielder, defender, goalkeeper; the
// colours of the cards.
tl::Color jersey_color(int play_pos);

// The controller of every model: layer 0 the body with "CardIdle", "Tired",
// "Midfield Idle", "ShootAnim", "PassAnim", "GK Idle", "GK Jump Right", "GK Jump Left",
// "GK Jump Up", "GK Crouch", "GK Walk Left", "GK Walk Right", "VictoryNew"; layers 1 to 3
// the right leg, the left leg and the head for juggling ("Kick Soccerball R",
// "R Knee Kick", "Kick Soccerball L", "L Knee Kick", "Header R", "Header L").
// The drill states call their routines at marked frames: "UltimateShootBall",
// "UltimatePassBall", "UltimateBounceBall", "UltimateSaveBall", "SpawnUnsaveableBalls",
// "ReturnBack".
std::shared_ptr<const tl::AnimatorController> make_player_controller();

// A clip of the models' rig for poses the model's own controller lacks (the match
// scene's run, tackle and fall). Each key poses bones by name ("Hips", "ThighL", "Spine",
// ...: the rig's bones) with Euler angles in degrees; bones a key does not name stand at
// rest. A grounded key lifts or drops the hips so that the lower foot stands on the
// ground; `hips` moves them further (in an airborne key, from their rest height).
struct RigKey {
    float time;
    std::vector<std::pair<std::string, tl::Vec3>> pose;
    float hips = 0;
    bool grounded = true;
};
std::shared_ptr<const tl::AnimationClip> build_rig_clip(const std::string& name, bool loop,
                                                        const std::vector<RigKey>& keys);

// The shared pieces of the models; make once, build many.
struct PlayerModelKit {
    std::shared_ptr<const tl::AnimatorController> controller;
    std::shared_ptr<const tl::Mesh> ball_mesh;
};
PlayerModelKit make_player_model_kit();

// The haircuts and beards of the portraits, in the art's own names ("crop", "quiff", ...;
// "none", "stubble", "full", "moustache", "goatee").
enum class HairStyle { Crop, Quiff, Spiky, Afro, Buzz, Mohawk, SidePart, Bald, Bun, Long, Curly };
std::optional<HairStyle> hair_style_named(const std::string& name);
enum class BeardStyle { None, Stubble, Full, Moustache, Goatee };
std::optional<BeardStyle> beard_style_named(const std::string& name);

// A player as his card shows him, from the description his portrait is drawn from: skin,
// hair and its cut, beard, eyes, brows, headband, and the kit. Whatever is unset is picked
// by the model's seed (the face) or by his position (the kit).
struct PlayerLooks {
    std::optional<tl::Color> skin;
    std::optional<tl::Color> hair;
    std::optional<HairStyle> style;
    bool headband = false;
    BeardStyle beard = BeardStyle::None;
    std::optional<tl::Color> beard_colour, eyes, brows;
    std::optional<tl::Color> shirt, trim, shorts, socks;
};

// One model template (in the engine's template store) in the kit of `play_pos`; the seed
// picks skin, hair and build where `looks` leaves them open.
tl::Object& build_player_model(tl::Engine& engine, const PlayerModelKit& kit, const std::string& name, int play_pos,
                               uint64_t seed, const PlayerLooks& looks = {});

// The limb anchors the juggling ball flies to, in the order of the drill's limb list:
// left foot, right foot, head, left knee, right knee.
std::array<tl::Object*, 5> player_limb_anchors(tl::Object& model);

// Builds one template per roster entry from the playing positions, seeded by index, and
// registers them as "Models/Player<i>"; also the ball materials "Balls/Plain",
// "Balls/Water" and "Balls/Gold". Each model wears his entry of "Cards/Looks.json", the
// description the art generator drew his portrait from.
void register_player_models(tl::Engine& engine, tl::Resources& resources, const std::vector<int>& play_positions,
                            uint64_t seed);

// Ball looks by type: 0 plain, 1 water, 2 gold.
tl::Material ball_material(int type);
// A ball: the football mesh with the type's material, a trail (shown on plain balls),
// child 0 the water effect and child 1 the gold effect (each on for its type), and a
// soft shadow on the ground of its tree's root.
tl::Object& build_ball(tl::Engine& engine, const std::shared_ptr<const tl::Mesh>& mesh, tl::Object* parent, int type);
