#pragma once
// How much experience a minute of training earns, for a player of each position and each
// way of working the screen: the bot plays the real training screen of a squad fresh from
// the first-run guide.
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "sim/rhythm.h"

// The ways of working the training screen that are measured: never touching it, holding
// it without a break, the rhythm the guide teaches, and rapid taps.
const std::vector<Rhythm>& training_gestures();

struct TrainingRate {
    PositionEnum position = PositionEnum::Atk;
    Rhythm gesture;
    double expPerMinute = 0;  // of the player's own time on the training screen
    int levelUps = 0;
    int coins = 0;            // paid by those level-ups
};

// Every position with every gesture, `minutes` each; side by side in `workers`.
std::vector<TrainingRate> measure_training(float minutes, uint64_t seed, int workers);
