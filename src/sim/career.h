#pragma once
// The career simulator: a bot plays the whole game headless from an empty data folder, as
// a player of one habit would: the first-run guide, then again and again some minutes of
// training (holding the screen to a rhythm), the best offer of the shop it can pay for
// (put on the pitch where he beats the weakest of his position), and a match played to
// a rhythm. Every match is written down with the squad's power, the opponent's, the coins
// and the signings, so that a designer can read how the game's challenge grows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/difficult.h"
#include "sim/rhythm.h"

// How a player spends his time between matches.
struct Habit {
    std::string name;
    float trainingMinutes = 0;  // of training before each match
    Rhythm training;            // how he works the screen in training
};

// The habits the simulator knows by name: "never" (goes straight to the next match),
// "1min", "2min" and "5min" (minutes of training before each match); or MINUTES on its
// own, or MINUTES@HOLD/REST for another training rhythm.
const std::vector<Habit>& named_habits();
std::optional<Habit> habit_named(const std::string& text);
// The training rhythm the guide teaches: hold until the effort gauge is nearly full, let
// go while it cools.
Rhythm taught_training_rhythm();

struct CareerMatch {
    float minute = 0;  // of play (the player's own time) when the squad screen is back
    int team = 0, opponent = 0;
    Difficult difficulty = Difficult::Normal;
    bool won = false;
    int goalsFor = 0, goalsAgainst = 0;
    int coins = 0;        // once the match has paid
    int signings = 0;     // players bought so far
    int levelUps = 0;     // training level-ups so far
    // The shop as it stood before this match: the offers still for sale, the cheapest of
    // them (0: none), and whether the coins paid for one.
    int offers = 0;
    int cheapestOffer = 0;
    bool couldAfford = false;
};

struct CareerRun {
    Habit habit;
    uint64_t seed = 0;
    float guideMinutes = 0;  // the first-run guide, its match included
    std::vector<CareerMatch> matches;
    // Minutes of play at which something got better: a rating raised by training, or a
    // signing.
    std::vector<float> progress;
    float minutes = 0;  // of play in all
    std::string failure;  // why the career stopped early, if it did
};

struct CareerOptions {
    std::vector<Habit> habits;
    // How the bot plays its matches: each match to one of these, drawn from the seed (the
    // casual crowd: a player who is not the same every time).
    std::vector<Rhythm> matchRhythms = casual_rhythms();
    float minutes = 120;  // of play for each career
    int careers = 1;      // careers for each habit, each to its own seed
    uint64_t seed = 1;
    int workers = 1;
};

struct CareerReport {
    std::vector<CareerRun> runs;  // habit by habit, `careers` each
    double wallSeconds = 0;
};

// Plays every career; `progress` hears of every minute of play done, of all the careers'
// habits x careers x minutes. Throws std::runtime_error when a worker fails.
CareerReport run_careers(const CareerOptions& options, const std::function<void(long minutes)>& progress = {});

// Plays one career in this process, in a fresh temporary data folder that is removed
// afterwards. `tick` hears of every minute of play.
CareerRun play_career(const Habit& habit, const std::vector<Rhythm>& matchRhythms, float minutes, uint64_t seed,
                      const std::function<void()>& tick = {});

// What a designer reads off a habit's careers, each figure a mean over them.
struct CareerSummary {
    double wonShare = 0;          // of the matches within the horizon
    double bandShare[5] = {};     // of the matches within the horizon, by difficulty
    int matches = 0;              // in all the careers
    float longestWithoutProgress = 0;  // minutes, the worst of the careers
    // Matches after the guide until the coins first paid for an offer of the shop: the
    // worst of the careers; -1 when one never could.
    int matchesToFirstAffordable = -1;
    bool shopEverEmpty = false;   // an empty shop within the horizon, in any career
};
// The careers of one habit, within the first `minutes` of play.
CareerSummary summarise(const std::vector<const CareerRun*>& runs, float minutes);
