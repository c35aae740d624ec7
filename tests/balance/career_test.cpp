// Whole careers from an empty folder, played through the game's screens: the challenge a
// player meets grows with him, whether he trains two minutes before every match or never.
#include <gtest/gtest.h>

#include <string>

#include "sim/career.h"

namespace {

std::string failures(const CareerReport& report) {
    std::string out;
    for (const CareerRun& r : report.runs)
        if (!r.failure.empty()) out += r.habit.name + ": " + r.failure + "\n";
    return out;
}

std::vector<const CareerRun*> of_habit(const CareerReport& report, const std::string& habit) {
    std::vector<const CareerRun*> runs;
    for (const CareerRun& r : report.runs)
        if (r.habit.name == habit) runs.push_back(&r);
    return runs;
}

}  // namespace

TEST(Career, TwoHoursOfTrainingBeforeEveryMatchAndOfNeverTraining) {
    CareerOptions o;
    o.habits = {*habit_named("2min"), *habit_named("never")};
    o.minutes = 120;
    o.careers = 2;
    o.workers = 2;
    const CareerReport report = run_careers(o);
    ASSERT_EQ(failures(report), "");

    // Two minutes of training before each match: most matches won, not all, and an
    // opponent out of reach now and then at most.
    const CareerSummary trains = summarise(of_habit(report, "2min"), 120);
    EXPECT_GE(trains.wonShare, 0.60);
    EXPECT_LE(trains.wonShare, 0.80);
    EXPECT_LE(trains.bandShare[static_cast<int>(Difficult::Impossible)], 0.10);
    EXPECT_LE(trains.longestWithoutProgress, 10) << "a rating or a signing every ten minutes";
    EXPECT_GE(trains.matchesToFirstAffordable, 0);
    EXPECT_LE(trains.matchesToFirstAffordable, 3) << "a first signing soon after the guide";
    EXPECT_FALSE(trains.shopEverEmpty);

    // Never training: still a win in every five matches of the first hour, the first
    // signing as soon, and wins to the end (no wall).
    const CareerSummary never = summarise(of_habit(report, "never"), 60);
    EXPECT_GE(never.wonShare, 0.20);
    EXPECT_GE(never.matchesToFirstAffordable, 0);
    EXPECT_LE(never.matchesToFirstAffordable, 3);
    for (const CareerRun* run : of_habit(report, "never")) {
        int lateWins = 0;
        for (const CareerMatch& m : run->matches) lateWins += m.minute > 90 && m.won;
        EXPECT_GT(lateWins, 0) << "wins in the last half hour of two";
    }
}
