#pragma once
// The difficulty simulator: matches of the real tap duel played by bots over a grid of
// team powers against the opponent power table, summed up by difficulty.
//
// Matches run side by side on worker threads (sim/workers.h), each with a game of its
// own. Every match has its own seed, fixed by its place in the grid, so the figures do
// not depend on the number of workers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/difficult.h"
#include "sim/match_bot.h"
#include "sim/rhythm.h"

// The grid reaches this far either side of each opponent's power.
inline constexpr int kGridReach = 20;
// The weakest team the game can field: eleven players of rating 1.
inline constexpr int kWeakestTeam = 11;

// The team powers minus opponent powers that play at one difficulty.
struct DifficultyBand {
    Difficult difficulty = Difficult::Normal;
    int lowest = 0, highest = 0;           // the differences in the grid
    bool openBelow = false, openAbove = false;  // the band goes on past the grid
    std::vector<std::pair<int, int>> cells;     // (team power, opponent power)
};

// The grid over the opponent power table, band by band from the hardest.
std::vector<DifficultyBand> difficulty_bands(const std::vector<int>& opponentPowers);

struct BandResult {
    DifficultyBand band;
    float opponentPace = 0;
    int matches = 0, finished = 0, wins = 0;
    int close = 0;  // decided matches in which the loser scored too (3-1, 3-2, 1-3, 2-3)
    double goalsFor = 0, goalsAgainst = 0, seconds = 0;  // means over the matches

    double winRate() const { return matches ? static_cast<double>(wins) / matches : 0; }
};

// The Wilson score interval of `wins` in `matches` at 95 %: sound near 0 % and 100 %.
std::pair<double, double> win_interval(int wins, int matches);

struct RhythmResult {
    Rhythm rhythm;
    std::vector<BandResult> bands;
};

struct SimulationOptions {
    std::vector<Rhythm> rhythms;
    int matchesPerBand = 200;
    uint64_t seed = 1;
    int workers = 1;  // threads; 1: on the calling thread
    float timeLimit = 600;
    // One pairing (team power, opponent power) instead of the grid.
    std::optional<std::pair<int, int>> powers;
};

struct SimulationReport {
    DuelFigures figures;
    std::vector<RhythmResult> rhythms;
    long matches = 0;
    int workers = 1;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // of every thread together
};

// Every rhythm's matches of each difficulty taken together, as one crowd of players
// would play them: the bands in the report's order.
std::vector<BandResult> crowd_bands(const SimulationReport& report);

// Plays the grid; `progress(done, total)` hears of finished matches, on the calling
// thread. Throws std::runtime_error when a worker fails.
SimulationReport run_simulation(const SimulationOptions& options,
                                const std::function<void(long, long)>& progress = {});
