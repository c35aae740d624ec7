// What a crowd of casual players (twenty hold-and-breathe rhythms, never quite on the
// beat) wins at each difficulty of the real match: every difficulty its own step, a new
// squad's first match nearly always won, and matches short enough to replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "sim/simulation.h"

namespace {

struct Target {
    Difficult difficulty;
    double lowest, highest;  // the crowd's share of matches won
};
constexpr Target kTargets[] = {
    {Difficult::VeryEasy, 0.90, 1.00}, {Difficult::Easy, 0.80, 0.97},  {Difficult::Normal, 0.55, 0.80},
    {Difficult::Hard, 0.25, 0.50},     {Difficult::Impossible, 0.03, 0.20},
};

SimulationOptions crowd(int matches) {
    SimulationOptions o;
    o.rhythms = casual_rhythms();
    o.matchesPerBand = matches;
    o.workers = 2;
    return o;
}

std::string table(const std::vector<BandResult>& bands) {
    std::string out;
    for (const BandResult& b : bands) {
        char line[160];
        std::snprintf(line, sizeof line, "  difficulty %d: pace %.2f, won %d of %d, close %d, %.1f s\n",
                      static_cast<int>(b.band.difficulty), static_cast<double>(b.opponentPace), b.wins, b.matches,
                      b.close, b.seconds);
        out += line;
    }
    return out;
}

}  // namespace

TEST(MatchBands, EachDifficultyIsItsOwnStepForACrowdOfCasualPlayers) {
    const SimulationReport report = run_simulation(crowd(4));
    const std::vector<BandResult> bands = crowd_bands(report);
    ASSERT_EQ(bands.size(), 5u);
    SCOPED_TRACE(table(bands));
    for (const BandResult& b : bands) {
        const Target& t = kTargets[static_cast<size_t>(b.band.difficulty)];
        SCOPED_TRACE(static_cast<int>(b.band.difficulty));
        EXPECT_EQ(b.finished, b.matches);
        EXPECT_GE(b.winRate(), t.lowest);
        EXPECT_LE(b.winRate(), t.highest);
        // Long enough to be a match, short enough to play another.
        EXPECT_GE(b.seconds, 15);
        EXPECT_LE(b.seconds, 60);
    }
    // The bands run from the hardest: each easier one is clearly, not wildly, easier.
    for (size_t i = 1; i < bands.size(); ++i) {
        const double step = bands[i].winRate() - bands[i - 1].winRate();
        EXPECT_GE(step, 0.05) << "between difficulties " << i - 1 << " and " << i;
        EXPECT_LE(step, 0.40) << "between difficulties " << i - 1 << " and " << i;
    }
}

TEST(MatchBands, ANewSquadsFirstMatchIsNearlyAlwaysWon) {
    std::vector<int> powers;
    {
        const MatchBot bot;  // the power table, read from the game
        powers = bot.figures().opponentPowers;
    }
    ASSERT_FALSE(powers.empty());
    SimulationOptions o = crowd(10);
    o.powers = std::pair(kWeakestTeam, powers.front());
    const std::vector<BandResult> first = crowd_bands(run_simulation(o));
    ASSERT_EQ(first.size(), 1u);
    SCOPED_TRACE(table(first));
    EXPECT_GE(first[0].winRate(), 0.90);
}
