/*
 * Measures the match's difficulty from the command line: the arguments become SimulationOptions,
 * run_simulation plays the bots, and the report is printed as a table or as JSON. Whole careers
 * and training are handed to their own commands before any parsing here. Both outputs read the
 * same report and work out the figures for all rhythms together while printing. Results go to
 * stdout, errors and the progress bar to stderr, so the output can be piped.
 */
#include "sim/simulate_command.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/app/cmdline.h"
#include "platform/core/numbers.h"
#include "sim/career_command.h"
#include "sim/progress_bar.h"
#include "sim/simulation.h"
#include "sim/training_command.h"

namespace {

// Upper limits for what parse accepts. With powers held to 100000, the difference of two powers
// stays far inside an int.
constexpr int kMostMatches = 1000000;
constexpr int kMostWorkers = 256;
constexpr int kMostPower = 100000;

struct Arguments {
    SimulationOptions options;
    bool json = false;
    bool help = false;
};

// Counts the CPUs this process may run on, so a limit set by taskset or a container's CPU set
// lowers the default number of workers. When the affinity call fails, the number of online CPUs
// stands in, and the floor of 1 covers sysconf's -1.
int cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1L, sysconf(_SC_NPROCESSORS_ONLN)));
}

std::vector<Rhythm> default_rhythms() {
    std::vector<Rhythm> all;
    for (const Rhythm& r : named_rhythms())
        if (r.presses) all.push_back(r);  // a bot that never presses shows nothing new
    return all;
}

std::string rhythm_names() {
    std::string names;
    for (const Rhythm& r : named_rhythms()) names += (names.empty() ? "" : ", ") + r.name;
    return names;
}

// Parses the arguments; the error text is empty when they were fine.
std::string parse(std::span<const std::string_view> args, Arguments& a) {
    // Defaults come first, so an option simply overwrites them, and of an option given twice the
    // last one counts.
    a.options.rhythms = default_rhythms();
    a.options.workers = cores();
    for (size_t i = 0; i < args.size(); ++i) {
        const tl::FlagArgument argument = tl::split_flag(args[i]);
        const std::string_view flag = argument.flag;
        const std::optional<std::string_view> inline_value = argument.inline_value;
        const std::string name(flag);
        // Takes the value joined to the flag, or else the next argument. The second case moves i
        // on so that the loop doesn't read the value as a flag, which is why a branch may call
        // this only once. The next argument is taken even if it looks like a flag: in "--policy
        // --json" the rhythm is "--json", which is then refused.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inline_value) return inline_value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        if (flag == "--help" || flag == "-h" || flag == "--json") {
            if (inline_value) return name + " takes no value";
            (flag == "--json" ? a.json : a.help) = true;
        } else if (flag == "--matches") {
            const auto v = value();
            if (!v || !tl::parse_whole(*v, 1, kMostMatches, a.options.matchesPerBand))
                return "--matches needs a number of matches from 1 to " + std::to_string(kMostMatches);
        } else if (flag == "--jobs") {
            const auto v = value();
            if (!v || !tl::parse_whole(*v, 1, kMostWorkers, a.options.workers))
                return "--jobs needs a number of worker threads from 1 to " + std::to_string(kMostWorkers);
        } else if (flag == "--seed") {
            const auto v = value();
            uint64_t seed = 0;
            if (!v) return "--seed needs a number";
            if (!tl::parse_whole(*v, seed)) return "--seed: '" + std::string(*v) + "' is not a whole number";
            a.options.seed = seed;
        } else if (flag == "--powers") {
            const auto v = value();
            // A missing value is treated as a missing slash, and the test for npos comes first, so
            // v is read only when it holds a value. For "11/6" the slash is at 2, which leaves
            // "11" and "6".
            const size_t slash = v ? v->find('/') : std::string_view::npos;
            int team = 0, opponent = 0;
            if (slash == std::string_view::npos || !tl::parse_whole(v->substr(0, slash), 1, kMostPower, team) ||
                !tl::parse_whole(v->substr(slash + 1), 1, kMostPower, opponent))
                return "--powers needs a team power and an opponent power like 11/6";
            a.options.powers = std::pair(team, opponent);
        } else if (flag == "--policy") {
            const auto v = value();
            if (!v || v->empty()) return "--policy needs a rhythm: " + rhythm_names() + ", all, casual, or HOLD/REST in seconds";
            a.options.rhythms.clear();
            std::string_view list = *v;
            // Cuts one item off the front each time round. "steady,2/1" gives "steady" and leaves
            // "2/1"; then no comma is found, substr takes the whole rest and the list becomes
            // empty. A comma at the end is accepted, but an empty item before a comma is refused
            // as no rhythm.
            while (!list.empty()) {
                const size_t comma = list.find(',');
                const std::string item(list.substr(0, comma));
                list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
                if (item == "all" || item == "casual") {
                    // Duplicates are kept: "all,steady" plays steady twice, shows it twice and
                    // counts it twice in the crowd.
                    const auto& all = item == "all" ? named_rhythms() : casual_rhythms();
                    a.options.rhythms.insert(a.options.rhythms.end(), all.begin(), all.end());
                } else if (const auto r = rhythm_named(item)) {
                    a.options.rhythms.push_back(*r);
                } else {
                    return "--policy: '" + item + "' is no rhythm (" + rhythm_names() +
                           ", all, casual, or HOLD/REST in seconds like 2/1)";
                }
            }
        } else {
            return "unknown option '" + name + "' (see touchline simulate --help)";
        }
    }
    return "";
}

const char* difficulty_name(Difficult d) {
    switch (d) {
        case Difficult::VeryEasy: return "very easy";
        case Difficult::Easy: return "easy";
        case Difficult::Normal: return "normal";
        case Difficult::Hard: return "hard";
        case Difficult::Impossible: return "impossible";
    }
    // Reached only by a value outside the five cases. With no default branch, a compiler can warn
    // when a new difficulty isn't named here.
    return "?";
}
// The names in the JSON are kept apart from the table's wording, so the wording can change without
// breaking programs that read the output.
const char* difficulty_key(Difficult d) {
    switch (d) {
        case Difficult::VeryEasy: return "VeryEasy";
        case Difficult::Easy: return "Easy";
        case Difficult::Normal: return "Normal";
        case Difficult::Hard: return "Hard";
        case Difficult::Impossible: return "Impossible";
    }
    return "?";
}

std::string signed_text(int d) {
    std::string text = std::to_string(d);
    if (d > 0) text.insert(text.begin(), '+');
    return text;
}

// An open band is told by its inner edge, because its outer one is only where the grid stops: a
// band from -20 to -8 that is open below reads "-8 or less". A single pairing has equal edges and
// no open side, so 11/6 reads "+5".
std::string differences(const DifficultyBand& b) {
    if (b.openBelow) return signed_text(b.highest) + " or less";
    if (b.openAbove) return signed_text(b.lowest) + " or more";
    if (b.lowest == b.highest) return signed_text(b.lowest);
    return signed_text(b.lowest) + " to " + signed_text(b.highest);
}

// Every conversion in f must take a double, at most three of them; printf ignores the arguments
// left over. Text beyond 63 characters is cut off.
std::string format(const char* f, double a, double b = 0, double c = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// JSON figures to four places: enough for a designer, and no float noise.
double rounded(double x) { return std::round(x * 1e4) / 1e4; }

// Divides by CPU time, not elapsed time, so that more workers don't inflate the figure: 1000
// matches in 4 CPU seconds are 250, however many threads shared them.
double per_core(const SimulationReport& r) { return r.cpuSeconds > 0 ? r.matches / r.cpuSeconds : 0; }

// The widths in the heading and in the row format must stay equal or the columns drift apart. Each
// cell is made into text first, so the padding covers its unit or percent sign too.
void print_bands(const std::vector<BandResult>& bands) {
    std::printf("  %-12s %-13s %-12s %-7s %-12s %-7s %-10s %s\n", "difficulty", "power diff", "rival pace", "won",
                "95 % range", "close", "score", "length");
    for (const BandResult& b : bands) {
        const auto [lo, hi] = win_interval(b.wins, b.matches);
        const std::string won = format("%.0f %%", 100 * b.winRate());
        const std::string range = format("%.0f-%.0f %%", 100 * lo, 100 * hi);
        const std::string close = format("%.0f %%", b.matches ? 100.0 * b.close / b.matches : 0);
        const std::string score = format("%.1f-%.1f", b.goalsFor, b.goalsAgainst);
        std::string length = format("%.0f s", b.seconds);
        if (b.finished < b.matches) length += " (" + std::to_string(b.matches - b.finished) + " unfinished)";
        std::printf("  %-12s %-13s %-12s %-7s %-12s %-7s %-10s %s\n", difficulty_name(b.band.difficulty),
                    differences(b.band).c_str(), format("%g", b.opponentPace).c_str(), won.c_str(), range.c_str(),
                    close.c_str(), score.c_str(), length.c_str());
    }
}

void print_table(const SimulationReport& report, const SimulationOptions& options) {
    const DuelFigures& f = report.figures;
    std::printf("The match, played by bots: first to %d goals; %d match%s a difficulty for each rhythm (seed %llu).\n",
                f.goalTarget, options.matchesPerBand, options.matchesPerBand == 1 ? "" : "es",
                static_cast<unsigned long long>(options.seed));
    std::printf("Runner: pace %g, +%g a second while the screen is held, %g s of effort exhaust him,\n"
                "        %g s of effort recovered a second while let go.\n",
                static_cast<double>(f.runnerPace), static_cast<double>(f.tapPower), static_cast<double>(f.exhaustion),
                static_cast<double>(f.recovery));
    if (options.powers) {
        std::printf("Teams: power %d against an opponent of power %d.\n", options.powers->first, options.powers->second);
    } else {
        std::printf("Teams: every power within %d of each opponent power (", kGridReach);
        for (size_t i = 0; i < f.opponentPowers.size(); ++i) std::printf("%s%d", i ? " " : "", f.opponentPowers[i]);
        std::printf("), %d or more.\n", kWeakestTeam);
    }
    for (const RhythmResult& r : report.rhythms) {
        std::printf("\n%s: %s\n", r.rhythm.name.c_str(), r.rhythm.describe().c_str());
        print_bands(r.bands);
    }
    // With a single rhythm this would only repeat the table above.
    if (report.rhythms.size() > 1) {
        std::printf("\nall %zu rhythms together:\n", report.rhythms.size());
        print_bands(crowd_bands(report));
    }
    std::printf("\n%ld matches in %.1f s on %d worker%s: %.3g matches a second per core.\n", report.matches,
                report.wallSeconds, report.workers, report.workers == 1 ? "" : "s", per_core(report));
}

// Rates and interval ends are fractions from 0 to 1 here, where the table shows percent. When
// openBelow or openAbove is set, that side's difference is only the edge of the grid.
nlohmann::json band_json(const BandResult& b) {
    const auto [lo, hi] = win_interval(b.wins, b.matches);
    return {{"difficulty", difficulty_key(b.band.difficulty)},
            {"lowestDifference", b.band.lowest},
            {"highestDifference", b.band.highest},
            {"openBelow", b.band.openBelow},
            {"openAbove", b.band.openAbove},
            {"opponentPace", rounded(b.opponentPace)},
            {"matches", b.matches},
            {"finished", b.finished},
            {"wins", b.wins},
            {"winRate", rounded(b.winRate())},
            {"winRateLow", rounded(lo)},
            {"winRateHigh", rounded(hi)},
            {"close", b.close},
            {"goalsFor", rounded(b.goalsFor)},
            {"goalsAgainst", rounded(b.goalsAgainst)},
            {"seconds", rounded(b.seconds)}};
}

// Two keys come and go: "powers" is there only for a single pairing, and "together" only for more
// than one rhythm, so a reader must check for them.
nlohmann::json as_json(const SimulationReport& report, const SimulationOptions& options) {
    const DuelFigures& f = report.figures;
    nlohmann::json out;
    out["seed"] = options.seed;
    out["matchesPerDifficulty"] = options.matchesPerBand;
    out["goalTarget"] = f.goalTarget;
    out["runner"] = {{"pace", rounded(f.runnerPace)}, {"tapPower", rounded(f.tapPower)}, {"recovery", rounded(f.recovery)}};
    out["opponentPowers"] = f.opponentPowers;
    if (options.powers) out["powers"] = {{"team", options.powers->first}, {"opponent", options.powers->second}};
    out["rhythms"] = nlohmann::json::array();
    for (const RhythmResult& r : report.rhythms) {
        nlohmann::json rhythm = {{"name", r.rhythm.name},
                                 {"description", r.rhythm.describe()},
                                 {"hold", rounded(r.rhythm.hold)},
                                 {"rest", rounded(r.rhythm.rest)},
                                 {"difficulties", nlohmann::json::array()}};
        for (const BandResult& b : r.bands) rhythm["difficulties"].push_back(band_json(b));
        out["rhythms"].push_back(std::move(rhythm));
    }
    if (report.rhythms.size() > 1) {
        out["together"] = nlohmann::json::array();
        for (const BandResult& b : crowd_bands(report)) out["together"].push_back(band_json(b));
    }
    // These times change from run to run, so leave this block out when comparing two outputs.
    out["speed"] = {{"matches", report.matches},
                    {"workers", report.workers},
                    {"wallSeconds", report.wallSeconds},
                    {"cpuSeconds", report.cpuSeconds},
                    {"matchesPerCoreSecond", per_core(report)}};
    return out;
}

}  // namespace

// The numbers in this text are written by hand: 200 matches, seed 1 and the reach of 20 have to
// follow SimulationOptions and kGridReach, and the casual ranges follow casual_rhythms().
std::string simulate_usage() {
    return "usage: touchline simulate [options]\n"
           "\n"
           "Plays the match headless with bots, over every team power within 20 of each\n"
           "opponent power of the game, and prints, for each difficulty, the share of\n"
           "matches won (with its 95 % range), the mean score and the mean length.\n"
           "\n"
           "  --matches N      matches for each difficulty and rhythm (default 200)\n"
           "  --policy LIST    the bots' rhythms, comma-separated:\n"
           "                   " + rhythm_names() + ",\n"
           "                   all, casual (twenty everyday rhythms: holds of 0.75 to 2.5 s,\n"
           "                   breaths of 0.5 to 1.5 s), or HOLD/REST in seconds like 2/1\n"
           "                   (default: all but idle)\n"
           "  --powers T/O     only a team of power T against an opponent of power O\n"
           "                   (11/6 is a new squad's first match)\n"
           "  --json           machine-readable output\n"
           "  --seed N         the bots' timing (default 1): the same seed, the same table\n"
           "  --jobs N         worker threads (default: one per core)\n"
           "  --career         whole careers instead (touchline simulate --career --help)\n"
           "  --training       training's experience a minute instead (--training --help)\n"
           "  --help           show this text\n"
           "\n"
           "exit codes: 0 done, 1 failed to run, 2 bad arguments\n";
}

int run_simulate_command(std::span<const std::string_view> args) {
    // Both checks come before parse, which would refuse these flags as unknown. The other command
    // gets the arguments whole, and --career wins when both are given.
    if (std::find(args.begin(), args.end(), "--career") != args.end()) return run_career_command(args, cores());
    if (std::find(args.begin(), args.end(), "--training") != args.end()) return run_training_command(args, cores());
    Arguments a;
    if (const std::string error = parse(args, a); !error.empty()) {
        std::fprintf(stderr, "touchline simulate: %s\n", error.c_str());
        return 2;
    }
    if (a.help) return std::fputs(simulate_usage().c_str(), stdout), 0;
    try {
        // The bar is drawn only on a terminal, so a log file isn't filled with redraws. It is
        // declared inside the try: if the simulation throws, unwinding wipes it before the catch
        // prints the error.
        std::optional<ProgressBar> bar;
        std::function<void(long, long)> progress;
        if (isatty(STDERR_FILENO)) {
            bar.emplace();
            progress = [&bar](long done, long total) { (*bar)(done, total); };
        }
        const SimulationReport report = run_simulation(a.options, progress);
        // Wipes the bar before the results are printed, as stdout may be the same terminal.
        bar.reset();
        if (a.json) {
            std::printf("%s\n", as_json(report, a.options).dump(2).c_str());
        } else {
            print_table(report, a.options);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "touchline simulate: %s\n", e.what());
        return 1;
    }
}
