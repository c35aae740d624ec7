// The difficulty simulator: bots playing the real match over the power grid. What the
// rules guarantee must show in its figures, whatever the scene's paces.
#include <gtest/gtest.h>

#include "sim/simulation.h"

namespace {

SimulationOptions options_for(const char* rhythm, int matches, int workers = 1) {
    SimulationOptions o;
    o.rhythms = {*rhythm_named(rhythm)};
    o.matchesPerBand = matches;
    o.workers = workers;
    return o;
}

}  // namespace

TEST(MatchSimulator, TheGridCoversEveryDifficultyWithTeamsTheGameCanField) {
    const std::vector<DifficultyBand> bands = difficulty_bands({9, 16, 24, 33});
    ASSERT_EQ(bands.size(), 5u);
    int next = -kGridReach;
    for (size_t i = 0; i < bands.size(); ++i) {
        const DifficultyBand& b = bands[i];
        SCOPED_TRACE(static_cast<int>(b.difficulty));
        // Hardest first, one after the other without a gap.
        EXPECT_EQ(static_cast<int>(b.difficulty), 4 - static_cast<int>(i));
        EXPECT_EQ(b.lowest, next);
        next = b.highest + 1;
        EXPECT_EQ(b.openBelow, i == 0);
        EXPECT_EQ(b.openAbove, i == bands.size() - 1);
        for (const auto& [team, opponent] : b.cells) {
            EXPECT_GE(team, kWeakestTeam);
            EXPECT_GE(team - opponent, b.lowest);
            EXPECT_LE(team - opponent, b.highest);
        }
    }
    EXPECT_EQ(next, kGridReach + 1);
    // The first match of a new squad is in the grid, at normal difficulty.
    const auto& normal = bands[2].cells;
    EXPECT_NE(std::find(normal.begin(), normal.end(), std::pair(11, 9)), normal.end());
}

TEST(MatchSimulator, TheWinIntervalHoldsTheTrueRateAndStaysWithinZeroAndOne) {
    struct Case {
        int wins, matches;
        double low, high;
    };
    const Case cases[] = {
        {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0}, {5, 10, 0.2366, 0.7634}, {180, 200, 0.8506, 0.9344},
    };
    for (const Case& c : cases) {
        const auto [low, high] = win_interval(c.wins, c.matches);
        EXPECT_NEAR(low, c.low, 1e-3) << c.wins << "/" << c.matches;
        EXPECT_NEAR(high, c.high, 1e-3) << c.wins << "/" << c.matches;
    }
}

// A point only starts with a press: a bot that never presses never scores, and its
// matches are never decided.
TEST(MatchSimulator, ARunnerWhoNeverPressesNeverScores) {
    SimulationOptions o = options_for("idle", 1);
    o.timeLimit = 20;
    const SimulationReport report = run_simulation(o);
    ASSERT_EQ(report.rhythms.size(), 1u);
    ASSERT_EQ(report.rhythms[0].bands.size(), 5u);
    for (const BandResult& b : report.rhythms[0].bands) {
        EXPECT_EQ(b.matches, 1);
        EXPECT_EQ(b.wins, 0);
        EXPECT_EQ(b.finished, 0);
        EXPECT_EQ(b.goalsFor, 0);
        EXPECT_EQ(b.goalsAgainst, 0);
    }
}

// The n-th match of every difficulty plays to the same beats, so a slower opponent can
// only lose more: the win rate never falls as the team grows stronger. The steady
// rhythm beats a normal opponent and is caught by the hard one.
TEST(MatchSimulator, TheWinRateNeverFallsAsTheTeamGrowsStronger) {
    const SimulationReport report = run_simulation(options_for("steady", 2));
    const auto& bands = report.rhythms.at(0).bands;
    ASSERT_EQ(bands.size(), 5u);
    for (size_t i = 1; i < bands.size(); ++i) {
        EXPECT_GE(bands[i].winRate(), bands[i - 1].winRate()) << static_cast<int>(bands[i].band.difficulty);
        EXPECT_LT(bands[i].opponentPace, bands[i - 1].opponentPace);
    }
    for (const BandResult& b : bands) {
        EXPECT_EQ(b.finished, b.matches);
        // Every decided match ends with one side at the goal target.
        EXPECT_EQ(std::max(b.goalsFor, b.goalsAgainst), report.figures.goalTarget);
        EXPECT_GT(b.seconds, 0);
    }
    EXPECT_EQ(bands[2].band.difficulty, Difficult::Normal);
    EXPECT_EQ(bands[2].wins, 2);
    EXPECT_EQ(bands[1].wins, 0);
}

// Workers are threads of this process, each with a game of its own; the table does not
// depend on how many there are.
TEST(MatchSimulator, WorkerThreadsPlayTheSameMatchesAsOne) {
    SimulationOptions o = options_for("eager", 1);
    const SimulationReport alone = run_simulation(o);
    o.workers = 2;
    const SimulationReport shared = run_simulation(o);
    EXPECT_EQ(shared.workers, 2);
    ASSERT_EQ(shared.rhythms.at(0).bands.size(), alone.rhythms.at(0).bands.size());
    for (size_t i = 0; i < alone.rhythms[0].bands.size(); ++i) {
        const BandResult& a = alone.rhythms[0].bands[i];
        const BandResult& b = shared.rhythms[0].bands[i];
        EXPECT_EQ(b.wins, a.wins);
        EXPECT_EQ(b.goalsFor, a.goalsFor);
        EXPECT_EQ(b.goalsAgainst, a.goalsAgainst);
        EXPECT_EQ(b.seconds, a.seconds);
    }
}
