/*
 * Turns the arguments of the career simulation into options, runs the careers and prints their
 * results as a table or as JSON. run_career_command drives it: parse fills an Arguments or returns
 * an error text, run_careers does the playing, and print_table or as_json shapes the report. Both
 * shapes regroup the flat list of runs with by_habit and take their figures from the same
 * checkpoint and summarise calls, so table and JSON agree. Nothing is kept between calls; the
 * options and the report are passed along as arguments.
 */
#include "sim/career_command.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/app/cmdline.h"
#include "platform/core/numbers.h"
#include "sim/career.h"
#include "sim/progress_bar.h"

namespace {

// Match counts at which both outputs take their means. The usage text spells out the same four
// numbers by hand, so a change here needs one there.
constexpr int kCheckpoints[] = {5, 10, 20, 50};
constexpr int kMostCareers = 1000;
constexpr int kMostCareerWorkers = 256;

// What parse fills in. After an error it may be half filled, so it is read only when parse
// returned an empty text.
struct Arguments {
    CareerOptions options;
    bool json = false;
    bool help = false;
};

// Joins the known habits as "a, b, c". The error texts and the usage text both take the list from
// here, so a newly named habit shows up in them without further edits.
std::string habit_names() {
    std::string names;
    for (const Habit& h : named_habits()) names += (names.empty() ? "" : ", ") + h.name;
    return names;
}

// Returns an error text, or an empty string on success. Defaults go in first and each flag
// overwrites its own, so the last of a repeated flag wins. --help does not end the loop: a bad
// option after it is still an error.
std::string parse(std::span<const std::string_view> args, int cores, Arguments& a) {
    // These names must be known to habit_named, since the results are dereferenced without a
    // check. The usage text names the same four as the default.
    a.options.habits = {*habit_named("never"), *habit_named("1min"), *habit_named("2min"), *habit_named("5min")};
    a.options.workers = cores;
    for (size_t i = 0; i < args.size(); ++i) {
        const tl::FlagArgument argument = tl::split_flag(args[i]);
        const std::string_view flag = argument.flag;
        const std::string name(flag);
        // Takes the value written into the flag itself, or else the next argument, stepping `i`
        // past it. Call it once per flag, and only for flags that take a value, or it swallows the
        // option that follows. The next argument is taken whatever it looks like: "--minutes
        // --json" tries "--json" as the number of minutes.
        auto value = [&]() -> std::optional<std::string_view> {
            if (argument.inline_value) return argument.inline_value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        // Still among the arguments when they arrive here, so it has to be accepted; there is
        // nothing left to set.
        if (flag == "--career") {
            if (argument.inline_value) return name + " takes no value";
        } else if (flag == "--help" || flag == "-h" || flag == "--json") {
            if (argument.inline_value) return name + " takes no value";
            (flag == "--json" ? a.json : a.help) = true;
        } else if (flag == "--minutes") {
            // Parsed into an int of its own because the option is stored as a float.
            int minutes = 0;
            const auto v = value();
            if (!v || !tl::parse_whole(*v, 1, 6000, minutes)) return "--minutes needs minutes of play from 1 to 6000";
            a.options.minutes = static_cast<float>(minutes);
        } else if (flag == "--careers") {
            const auto v = value();
            if (!v || !tl::parse_whole(*v, 1, kMostCareers, a.options.careers))
                return "--careers needs a number of careers from 1 to " + std::to_string(kMostCareers);
        } else if (flag == "--jobs") {
            const auto v = value();
            if (!v || !tl::parse_whole(*v, 1, kMostCareerWorkers, a.options.workers))
                return "--jobs needs a number of workers from 1 to " + std::to_string(kMostCareerWorkers);
        } else if (flag == "--seed") {
            const auto v = value();
            uint64_t seed = 0;
            // A missing value and a malformed one get different messages; the second can quote
            // what was typed.
            if (!v) return "--seed needs a number";
            if (!tl::parse_whole(*v, seed)) return "--seed: '" + std::string(*v) + "' is not a whole number";
            a.options.seed = seed;
        } else if (flag == "--policy") {
            const auto v = value();
            // Stands for a set of rhythms rather than a single one, so it is handled before the
            // lookup by name.
            if (v && *v == "casual") {
                a.options.matchRhythms = casual_rhythms();
                continue;
            }
            // A missing value ends in the same message as an unknown rhythm. Rhythms that never
            // press or never lift are refused as well: MatchFinger touches down at kick-off only
            // if `presses` is set, and an `endless` one holds on until the point is over.
            const auto r = v ? rhythm_named(std::string(*v)) : std::nullopt;
            if (!r || !r->presses || r->endless)
                return "--policy needs the rhythm the matches are played to: casual, steady, or HOLD/REST like 2/1";
            a.options.matchRhythms = {*r};
        } else if (flag == "--habits") {
            const auto v = value();
            if (!v || v->empty()) return "--habits needs habits: " + habit_names() + ", or MINUTES[@HOLD/REST]";
            // The given list replaces the default habits instead of adding to them. A habit named
            // twice is kept twice and gets two columns.
            a.options.habits.clear();
            std::string_view list = *v;
            while (!list.empty()) {
                // Cuts off one item a round. "1min,3@2/1" gives "1min" and leaves "3@2/1"; then no
                // comma is found, substr takes the whole rest and the list becomes empty, which
                // ends the loop. A trailing comma also leaves an empty list and so adds no item.
                const size_t comma = list.find(',');
                const std::string item(list.substr(0, comma));
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
                const auto h = habit_named(item);
                if (!h) return "--habits: '" + item + "' is no habit (" + habit_names() + ", or MINUTES[@HOLD/REST])";
                a.options.habits.push_back(*h);
            }
        } else {
            return "unknown option '" + name + "' (see touchline simulate --career --help)";
        }
    }
    return "";
}

// Both lists are indexed by the integer value of a match's difficulty, so they must keep the order
// of that enum. The names go to the table, the keys to the JSON.
const char* const kBandNames[5] = {"very easy", "easy", "normal", "hard", "impossible"};
const char* const kBandKeys[5] = {"VeryEasy", "Easy", "Normal", "Hard", "Impossible"};

// The careers of one habit, and the means over them after `n` matches (none reached: 0).
struct Checkpoint {
    int careers = 0;  // that played this many matches
    // Sums while checkpoint goes through the careers, means once it returns, which is why counts
    // such as wins are doubles too.
    double minute = 0, team = 0, opponent = 0, coins = 0, wins = 0, signings = 0;
    double bands[5] = {};
};

// A career with fewer than `n` matches is left out altogether, so the figures after 50 matches may
// rest on fewer careers than those after 5. Power, coins, minute and signings are read from the
// n-th match alone; wins and difficulties are gathered over the first `n`. Two careers with 3 and
// 4 wins give 3.5. `n` must be at least 1.
Checkpoint checkpoint(const std::vector<const CareerRun*>& runs, int n) {
    Checkpoint c;
    for (const CareerRun* r : runs) {
        if (static_cast<int>(r->matches.size()) < n) continue;
        ++c.careers;
        const CareerMatch& last = r->matches[static_cast<size_t>(n - 1)];
        c.minute += last.minute;
        c.team += last.team;
        c.opponent += last.opponent;
        c.coins += last.coins;
        c.signings += last.signings;
        for (int i = 0; i < n; ++i) {
            const CareerMatch& m = r->matches[static_cast<size_t>(i)];
            c.wins += m.won;
            // Each match adds its share of the career, so one career's bands sum to 1 and every
            // career weighs the same. With n = 5, a band met twice in one career and three times
            // in another sums to 0.4 + 0.6, and the mean is 0.5.
            c.bands[static_cast<int>(m.difficulty)] += 1.0 / n;
        }
    }
    // With no career this far the zeros stay; the table shows a dash for them, and the JSON has a
    // "careers" of 0 beside them.
    if (c.careers) {
        for (double* v : {&c.minute, &c.team, &c.opponent, &c.coins, &c.wins, &c.signings}) *v /= c.careers;
        for (double& b : c.bands) b /= c.careers;
    }
    return c;
}

// Relies on the runs being ordered habit by habit, with `careers` runs for each: at 3 careers,
// runs 0 to 2 go to the first habit and run 4 to the second (4 / 3 = 1). The pointers lead into
// `report`, which must outlive the result. The floor of 1 keeps the division from being by zero.
std::vector<std::vector<const CareerRun*>> by_habit(const CareerReport& report, const CareerOptions& o) {
    std::vector<std::vector<const CareerRun*>> out(o.habits.size());
    const size_t careers = static_cast<size_t>(std::max(1, o.careers));
    for (size_t i = 0; i < report.runs.size(); ++i) out[i / careers].push_back(&report.runs[i]);
    return out;
}

std::string match_policy(const CareerOptions& o) {
    if (o.matchRhythms.size() == 1) return o.matchRhythms[0].name + " (" + o.matchRhythms[0].describe() + ")";
    return "each to one of " + std::to_string(o.matchRhythms.size()) + " casual rhythms, drawn";
}

std::string describe(const Habit& h) {
    if (h.trainingMinutes <= 0) return "never trains";
    char buf[96];
    // %g drops needless decimals: 2 minutes print as "2", 2.5 as "2.5".
    std::snprintf(buf, sizeof buf, "trains %g min before each match (%s)", static_cast<double>(h.trainingMinutes),
                  h.training.describe().c_str());
    return buf;
}

// The cells carry no habit name, so header and rows must list the habits in the same order. The
// widths are minimums: a longer text is printed whole and shifts the rest of its row.
void print_row(const char* label, const std::vector<std::string>& cells) {
    std::printf("  %-28s", label);
    for (const std::string& c : cells) std::printf(" %14s", c.c_str());
    std::printf("\n");
}

// `f` must hold exactly one conversion for a double, and its result is cut to 31 characters.
std::string num(double v, const char* f = "%.0f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// Prints one block for each checkpoint, then one for each horizon, with a column for each habit,
// and last the careers that stopped early.
void print_table(const CareerReport& report, const CareerOptions& o) {
    const auto habits = by_habit(report, o);
    std::printf("Careers from an empty folder: the first-run guide, then training, the shop and a match,\n"
                "again and again for %g minutes of play; matches played %s.\n",
                static_cast<double>(o.minutes), match_policy(o).c_str());
    std::printf("%d career%s a habit (seed %llu), figures are means over them.\n", o.careers,
                o.careers == 1 ? "" : "s", static_cast<unsigned long long>(o.seed));
    for (size_t h = 0; h < o.habits.size(); ++h)
        std::printf("  %-8s %s\n", o.habits[h].name.c_str(), describe(o.habits[h]).c_str());
    std::vector<std::string> names;
    for (const Habit& h : o.habits) names.push_back(h.name);
    for (const int n : kCheckpoints) {
        std::printf("\nafter %d matches\n", n);
        print_row("", names);
        std::vector<Checkpoint> cs;
        for (const auto& runs : habits) cs.push_back(checkpoint(runs, n));
        // `get` turns one habit's means into a cell. It is called only where some career got this
        // far, so the zeros of an unreached checkpoint never pass for results.
        auto row = [&](const char* label, auto get) {
            std::vector<std::string> cells;
            for (const Checkpoint& c : cs) cells.push_back(c.careers ? get(c) : std::string("-"));
            print_row(label, cells);
        };
        row("minutes played", [](const Checkpoint& c) { return num(c.minute); });
        row("team power", [](const Checkpoint& c) { return num(c.team); });
        row("opponent power", [](const Checkpoint& c) { return num(c.opponent); });
        row("coins", [](const Checkpoint& c) { return num(c.coins); });
        row("matches won", [](const Checkpoint& c) { return num(c.wins, "%.1f"); });
        row("players signed", [](const Checkpoint& c) { return num(c.signings, "%.1f"); });
        for (int b = 0; b < 5; ++b) {
            const std::string label = std::string("  at ") + kBandNames[b];
            row(label.c_str(), [b](const Checkpoint& c) { return num(100 * c.bands[b], "%.0f %%"); });
        }
    }
    // A horizon longer than the careers themselves is skipped: with --minutes 90 only the first
    // hour is printed.
    for (const float horizon : {60.0f, 120.0f}) {
        if (horizon > o.minutes) continue;
        std::printf("\nthe first %g minutes of play\n", static_cast<double>(horizon));
        print_row("", names);
        std::vector<CareerSummary> ss;
        for (const auto& runs : habits) ss.push_back(summarise(runs, horizon));
        auto row = [&](const char* label, auto get) {
            std::vector<std::string> cells;
            for (const CareerSummary& s : ss) cells.push_back(get(s));
            print_row(label, cells);
        };
        row("matches", [](const CareerSummary& s) { return num(s.matches); });
        row("matches won", [](const CareerSummary& s) { return num(100 * s.wonShare, "%.0f %%"); });
        for (int b = 0; b < 5; ++b) {
            const std::string label = std::string("  at ") + kBandNames[b];
            row(label.c_str(), [b](const CareerSummary& s) { return num(100 * s.bandShare[b], "%.0f %%"); });
        }
        row("longest without progress", [](const CareerSummary& s) { return num(s.longestWithoutProgress, "%.1f min"); });
        // A negative count marks that it never happened. The JSON passes that negative number on
        // as it is.
        row("matches to a first signing", [](const CareerSummary& s) {
            return s.matchesToFirstAffordable < 0 ? std::string("never") : num(s.matchesToFirstAffordable);
        });
        row("shop ever empty", [](const CareerSummary& s) { return std::string(s.shopEverEmpty ? "yes" : "no"); });
    }
    // A stopped career also stays in the means above, with the matches it did play.
    for (const CareerRun& r : report.runs)
        if (!r.failure.empty()) std::printf("\n%s (seed %llu) stopped: %s\n", r.habit.name.c_str(),
                                            static_cast<unsigned long long>(r.seed), r.failure.c_str());
    std::printf("\n%zu careers in %.1f s.\n", report.runs.size(), report.wallSeconds);
}

// Shares stay fractions from 0 to 1 here, while the table multiplies them by 100.
nlohmann::json summary_json(const CareerSummary& s) {
    nlohmann::json bands;
    for (int b = 0; b < 5; ++b) bands[kBandKeys[b]] = s.bandShare[b];
    return {{"matches", s.matches},
            {"wonShare", s.wonShare},
            {"difficultyShares", bands},
            {"longestMinutesWithoutProgress", s.longestWithoutProgress},
            {"matchesToFirstAffordableOffer", s.matchesToFirstAffordable},
            {"shopEverEmpty", s.shopEverEmpty}};
}

nlohmann::json as_json(const CareerReport& report, const CareerOptions& o) {
    nlohmann::json out;
    out["minutes"] = o.minutes;
    out["seed"] = o.seed;
    // Set to an array at once, because a null value that nothing is pushed to would print as null
    // instead of [].
    out["matchRhythms"] = nlohmann::json::array();
    for (const Rhythm& r : o.matchRhythms) out["matchRhythms"].push_back(r.name);
    out["habits"] = nlohmann::json::array();
    const auto habits = by_habit(report, o);
    for (size_t h = 0; h < o.habits.size(); ++h) {
        nlohmann::json habit = {{"name", o.habits[h].name},
                                {"trainingMinutes", o.habits[h].trainingMinutes},
                                {"trainingRhythm", o.habits[h].training.name},
                                {"checkpoints", nlohmann::json::array()},
                                {"careers", nlohmann::json::array()}};
        for (const int n : kCheckpoints) {
            const Checkpoint c = checkpoint(habits[h], n);
            nlohmann::json bands;
            for (int b = 0; b < 5; ++b) bands[kBandKeys[b]] = c.bands[b];
            habit["checkpoints"].push_back({{"matches", n},
                                            {"careers", c.careers},
                                            {"minutes", c.minute},
                                            {"teamPower", c.team},
                                            {"opponentPower", c.opponent},
                                            {"coins", c.coins},
                                            {"wins", c.wins},
                                            {"signings", c.signings},
                                            {"difficultyShares", bands}});
        }
        // Keyed by the whole minutes, "60" and "120". For careers shorter than an hour nothing is
        // assigned, so "firstMinutes" is absent rather than empty.
        for (const float horizon : {60.0f, 120.0f})
            if (horizon <= o.minutes) habit["firstMinutes"][std::to_string(static_cast<int>(horizon))] =
                                          summary_json(summarise(habits[h], horizon));
        for (const CareerRun* r : habits[h]) {
            nlohmann::json matches = nlohmann::json::array();
            for (const CareerMatch& m : r->matches)
                matches.push_back({{"minute", m.minute},
                                   {"teamPower", m.team},
                                   {"opponentPower", m.opponent},
                                   {"difficulty", kBandKeys[static_cast<int>(m.difficulty)]},
                                   {"won", m.won},
                                   {"score", {m.goalsFor, m.goalsAgainst}},
                                   {"coins", m.coins},
                                   {"signings", m.signings},
                                   {"levelUps", m.levelUps},
                                   {"offers", m.offers},
                                   {"cheapestOffer", m.cheapestOffer}});
            habit["careers"].push_back({{"seed", r->seed},
                                        {"guideMinutes", r->guideMinutes},
                                        {"minutes", r->minutes},
                                        {"failure", r->failure},
                                        {"progress", r->progress},
                                        {"matches", matches}});
        }
        out["habits"].push_back(std::move(habit));
    }
    out["wallSeconds"] = report.wallSeconds;
    return out;
}

}  // namespace

// Apart from the habit names this text is written by hand: defaults, options and checkpoints have
// to be kept in step with parse and kCheckpoints.
std::string career_usage() {
    return "usage: touchline simulate --career [options]\n"
           "\n"
           "Plays whole careers headless from an empty folder: the first-run guide, then\n"
           "again and again some minutes of training, the best offer of the shop the coins\n"
           "pay for, and a match. Prints, after 5, 10, 20 and 50 matches, the team power, the\n"
           "opponent's power, the coins, the matches won and how often each difficulty came,\n"
           "for each habit side by side, and what the first hour and two hours felt like.\n"
           "\n"
           "  --habits LIST    comma-separated: " + habit_names() + ", or MINUTES of training\n"
           "                   before each match, with @HOLD/REST for its rhythm, like 3@2/1\n"
           "                   (default: never,1min,2min,5min)\n"
           "  --minutes N      minutes of play in each career (default 120)\n"
           "  --careers N      careers for each habit, each to its own seed (default 1)\n"
           "  --policy RHYTHM  how the matches are played: casual (each match to one of the\n"
           "                   twenty casual rhythms, drawn; the default), steady, or HOLD/REST\n"
           "  --json           machine-readable output, every match of every career\n"
           "  --seed N         the careers' seed (default 1): the same seed, the same careers\n"
           "  --jobs N         worker threads (default: one per core)\n"
           "  --help           show this text\n"
           "\n"
           "exit codes: 0 done, 1 failed to run, 2 bad arguments\n";
}

// Bad arguments return 2 before anything is played. An exception, or a single career that stopped
// with a failure, gives 1.
int run_career_command(std::span<const std::string_view> args, int cores) {
    Arguments a;
    if (const std::string error = parse(args, cores, a); !error.empty()) {
        std::fprintf(stderr, "touchline simulate: %s\n", error.c_str());
        return 2;
    }
    if (a.help) return std::fputs(career_usage().c_str(), stdout), 0;
    try {
        std::optional<ProgressBar> bar;
        std::function<void(long)> progress;
        // The bar is made only when stderr is a terminal, so redirected errors hold no progress
        // output. Otherwise `progress` stays an empty function.
        if (isatty(STDERR_FILENO)) {
            bar.emplace("minutes of play");
            // The whole work in minutes of play: the four default habits, one career each, 120
            // minutes come to 480.
            const long total = static_cast<long>(a.options.habits.size()) * a.options.careers *
                               static_cast<long>(a.options.minutes);
            // `bar` is captured by reference and outlives the run; `total` is copied because its
            // scope ends with this block.
            progress = [&bar, total](long done) { (*bar)(done, total); };
        }
        const CareerReport report = run_careers(a.options, progress);
        // Ends the bar before the report is printed, so the two do not mix on a terminal. If the
        // run throws, unwinding ends it before the catch block prints.
        bar.reset();
        if (a.json) {
            std::printf("%s\n", as_json(report, a.options).dump(2).c_str());
        } else {
            print_table(report, a.options);
        }
        // Checked after printing, so the report comes out even when the exit code is 1.
        for (const CareerRun& r : report.runs)
            if (!r.failure.empty()) return 1;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "touchline simulate: %s\n", e.what());
        return 1;
    }
}
