/*
 * Turns the arguments of a training run into a table or a JSON document on standard output.
 * Options are read from left to right into local variables, and the first bad one ends the command
 * with code 2 before anything is measured. The measurement then comes back as one flat list,
 * ordered by position and, within a position, by gesture. A std::exception thrown while measuring
 * or printing becomes a message on standard error and code 1.
 */
#include "sim/training_command.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/app/cmdline.h"
#include "sim/training_rates.h"

namespace {

// Indexed by the numeric value of PositionEnum, so the names must keep that enum's order: Atk,
// Mid, Def, GK.
const char* const kPositions[4] = {"striker", "midfielder", "defender", "keeper"};

}  // namespace

std::string training_usage() {
    return "usage: touchline simulate --training [options]\n"
           "\n"
           "Trains a player of each position of a squad fresh from the first-run guide and\n"
           "prints the experience a minute earns when the screen is left alone, held without\n"
           "a break, worked to the rhythm the guide teaches, and tapped rapidly.\n"
           "\n"
           "  --minutes N      minutes of training for each (default 3)\n"
           "  --json           machine-readable output\n"
           "  --seed N         the game's seed (default 1)\n"
           "  --jobs N         worker threads (default: one per core)\n"
           "  --help           show this text\n";
}

int run_training_command(std::span<const std::string_view> args, int cores) {
    // `cores` is the worker count until --jobs replaces it; a value of 1 or less makes run_jobs
    // play everything on the calling thread.
    int minutes = 3, workers = cores;
    uint64_t seed = 1;
    bool json = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const tl::FlagArgument a = tl::split_flag(args[i]);
        // An inline value wins. Otherwise the next argument is consumed by advancing the loop's
        // own `i`, so it is not read again as an option; call this at most once for a flag. In
        // "--minutes --json" the second word is taken as the value and then fails as a number.
        auto value = [&]() -> std::optional<std::string_view> {
            if (a.inline_value) return a.inline_value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        // The whole text has to be a number in range: "3x" fails because from_chars stops before
        // the end. `out` may already hold an out-of-range value when this returns false, so the
        // caller must not go on to use it.
        auto number = [&](auto& out, long lowest, long highest) {
            const auto v = value();
            if (!v) return false;
            const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
            return ec == std::errc() && end == v->data() + v->size() && !v->empty() &&
                   static_cast<long>(out) >= lowest && static_cast<long>(out) <= highest;
        };
        std::string error;
        // The flag stays among the arguments, and without this empty branch it would be reported
        // as unknown.
        if (a.flag == "--training") {
        } else if (a.flag == "--help" || a.flag == "-h") {
            // The comma expression prints first and then yields 0. Options after --help are not
            // looked at, but a bad one before it has already returned 2.
            return std::fputs(training_usage().c_str(), stdout), 0;
        } else if (a.flag == "--json") {
            json = true;
        } else if (a.flag == "--minutes") {
            if (!number(minutes, 1, 600)) error = "--minutes needs minutes of training from 1 to 600";
        } else if (a.flag == "--jobs") {
            if (!number(workers, 1, 256)) error = "--jobs needs a number of workers from 1 to 256";
        } else if (a.flag == "--seed") {
            if (!number(seed, 0, std::numeric_limits<long>::max())) error = "--seed needs a whole number";
        } else {
            error = "unknown option '" + std::string(a.flag) + "' (see touchline simulate --training --help)";
        }
        if (!error.empty()) {
            std::fprintf(stderr, "touchline simulate: %s\n", error.c_str());
            return 2;
        }
    }
    try {
        const std::vector<TrainingRate> rates = measure_training(static_cast<float>(minutes), seed, workers);
        if (json) {
            // Pairs that start with a string make this list a JSON object rather than an array.
            nlohmann::json out = {{"minutes", minutes}, {"rates", nlohmann::json::array()}};
            for (const TrainingRate& r : rates)
                out["rates"].push_back({{"position", kPositions[static_cast<int>(r.position)]},
                                        {"gesture", r.gesture.name},
                                        {"expPerMinute", r.expPerMinute},
                                        {"levelUps", r.levelUps},
                                        {"coins", r.coins}});
            std::printf("%s\n", out.dump(2).c_str());
            return 0;
        }
        const auto& gestures = training_gestures();
        std::printf("Experience a minute of training, %d minutes each, a squad fresh from the guide:\n", minutes);
        for (const Rhythm& g : gestures) std::printf("  %-8s %s\n", g.name.c_str(), g.describe().c_str());
        std::printf("\n  %-12s", "");
        for (const Rhythm& g : gestures) std::printf(" %10s", g.name.c_str());
        std::printf("\n");
        for (int p = 0; p < 4; ++p) {
            std::printf("  %-12s", kPositions[p]);
            // Row p starts at p * gestures.size(): with four gestures, the defender (p = 2) under
            // gesture 1 is entry 9. This holds only while measure_training numbers its jobs the
            // same way.
            for (size_t g = 0; g < gestures.size(); ++g)
                std::printf(" %10.0f", rates[static_cast<size_t>(p) * gestures.size() + g].expPerMinute);
            std::printf("\n");
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "touchline simulate: %s\n", e.what());
        return 1;
    }
}
