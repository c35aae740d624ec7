#pragma once
// A 3D showcase on a training pitch: a player breathing in his card pose, one
// celebrating, a ball with a trail flying back and forth over them, water, gold and sweat
// effects, and a card in the UI showing the celebrating player through a second camera.
#include "platform/core/engine.h"

void build_demo3d_scene(tl::Engine& engine, tl::Scene& scene);

// The pitch with its stripes, lines, goal, boards and stands, under `parent`.
void build_training_pitch(tl::Engine& engine, tl::Object& parent);
