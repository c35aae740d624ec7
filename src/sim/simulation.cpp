#include "sim/simulation.h"

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "match/end_match_enemy.h"

namespace {

struct Job {
    size_t rhythm, band;
    int match;  // within its band
};

// One finished match.
struct Record {
    uint8_t finished = 0, won = 0, goalsFor = 0, goalsAgainst = 0;
    float seconds = 0;
};

MatchSetup setup_of(const SimulationOptions& options, const DifficultyBand& band, int match) {
    const auto& [team, opponent] = band.cells[static_cast<size_t>(match) % band.cells.size()];
    MatchSetup s;
    s.team = team;
    s.opponent = opponent;
    // The n-th match of every band and rhythm plays to the same beats.
    s.seed = mix_seed(options.seed, static_cast<uint64_t>(match));
    s.timeLimit = options.timeLimit;
    return s;
}

Record play(MatchBot& bot, const SimulationOptions& options, const std::vector<DifficultyBand>& bands,
            const std::vector<Job>& jobs, size_t index) {
    const Job& job = jobs[index];
    const MatchOutcome o = bot.play(setup_of(options, bands[job.band], job.match), options.rhythms[job.rhythm]);
    return {o.finished, o.won, static_cast<uint8_t>(o.goalsFor), static_cast<uint8_t>(o.goalsAgainst), o.seconds};
}

double cpu_seconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);  // every thread of the process
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(use.ru_utime) + s(use.ru_stime);
}

// Runs the jobs on `workers` threads, each with a game of its own (the game's controllers
// are one of each per thread), every `workers`-th job from its number; fills `records`
// by job index. The calling thread reports progress.
void run_workers(const SimulationOptions& options, const std::vector<DifficultyBand>& bands,
                 const std::vector<Job>& jobs, std::vector<Record>& records,
                 const std::function<void(long, long)>& progress) {
    std::mutex mutex;
    std::condition_variable changed;
    long done = 0;
    int running = options.workers;
    std::string failure;
    std::vector<std::thread> threads;
    for (int w = 0; w < options.workers; ++w) {
        threads.emplace_back([&, w] {
            try {
                MatchBot bot;
                for (size_t i = static_cast<size_t>(w); i < jobs.size(); i += static_cast<size_t>(options.workers)) {
                    records[i] = play(bot, options, bands, jobs, i);
                    const std::lock_guard lock(mutex);
                    ++done;
                    changed.notify_one();
                }
            } catch (const std::exception& e) {
                const std::lock_guard lock(mutex);
                if (failure.empty()) failure = e.what();
            }
            const std::lock_guard lock(mutex);
            --running;
            changed.notify_one();
        });
    }
    const long total = static_cast<long>(jobs.size());
    long reported = 0;
    {
        std::unique_lock lock(mutex);
        while (running > 0 || reported < done) {
            changed.wait(lock, [&] { return running == 0 || done > reported; });
            const long now = done;
            if (progress && now > reported) {
                lock.unlock();
                progress(now, total);
                lock.lock();
            }
            reported = now;
        }
    }
    for (std::thread& t : threads) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    if (done != total)
        throw std::runtime_error("a worker stopped early (" + std::to_string(done) + " of " + std::to_string(total) +
                                 " matches played)");
}

}  // namespace

std::vector<DifficultyBand> difficulty_bands(const std::vector<int>& opponentPowers) {
    std::map<int, DifficultyBand> by_difficulty;  // keyed so that the hardest comes first
    for (int d = -kGridReach; d <= kGridReach; ++d) {
        const Difficult difficulty = EndMatchEnemy::DifficultFor(d);
        auto [it, fresh] = by_difficulty.try_emplace(-static_cast<int>(difficulty));
        DifficultyBand& band = it->second;
        if (fresh) {
            band.difficulty = difficulty;
            band.lowest = d;
        }
        band.highest = d;
        for (int opponent : opponentPowers)
            if (opponent + d >= kWeakestTeam) band.cells.emplace_back(opponent + d, opponent);
    }
    std::vector<DifficultyBand> bands;
    for (auto& [key, band] : by_difficulty) {
        if (band.cells.empty()) continue;
        band.openBelow = EndMatchEnemy::DifficultFor(band.lowest - 1) == band.difficulty;
        band.openAbove = EndMatchEnemy::DifficultFor(band.highest + 1) == band.difficulty;
        bands.push_back(std::move(band));
    }
    return bands;
}

std::pair<double, double> win_interval(int wins, int matches) {
    if (matches <= 0) return {0, 1};
    constexpr double z = 1.959964;  // 95 %
    const double n = matches, p = wins / n, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

SimulationReport run_simulation(const SimulationOptions& options, const std::function<void(long, long)>& progress) {
    const auto start = std::chrono::steady_clock::now();
    SimulationReport report;
    std::vector<DifficultyBand> bands;
    std::vector<Job> jobs;
    std::vector<Record> records;
    {
        MatchBot bot;  // the scene's figures and the power table, read from the game
        report.figures = bot.figures();
        if (options.powers) {
            const auto [team, opponent] = *options.powers;
            DifficultyBand only;
            only.difficulty = EndMatchEnemy::DifficultFor(team - opponent);
            only.lowest = only.highest = team - opponent;
            only.cells = {*options.powers};
            bands = {only};
        } else {
            bands = difficulty_bands(report.figures.opponentPowers);
        }
        for (size_t r = 0; r < options.rhythms.size(); ++r)
            for (size_t b = 0; b < bands.size(); ++b)
                for (int m = 0; m < options.matchesPerBand; ++m) jobs.push_back({r, b, m});
        records.resize(jobs.size());
        if (options.workers <= 1) {
            const double cpu = cpu_seconds();
            for (size_t i = 0; i < jobs.size(); ++i) {
                records[i] = play(bot, options, bands, jobs, i);
                if (progress) progress(static_cast<long>(i) + 1, static_cast<long>(jobs.size()));
            }
            report.cpuSeconds = cpu_seconds() - cpu;
        }
    }
    if (options.workers > 1) {
        const double cpu = cpu_seconds();
        run_workers(options, bands, jobs, records, progress);
        report.cpuSeconds = cpu_seconds() - cpu;
    }

    for (size_t r = 0; r < options.rhythms.size(); ++r) {
        RhythmResult result{options.rhythms[r], {}};
        for (const DifficultyBand& band : bands) {
            BandResult b;
            b.band = band;
            const auto index = static_cast<size_t>(band.difficulty);
            b.opponentPace = index < report.figures.opponentPaces.size() ? report.figures.opponentPaces[index] : 0;
            result.bands.push_back(std::move(b));
        }
        report.rhythms.push_back(std::move(result));
    }
    // Summed in the grid's order, so that any number of workers gives the same figures.
    for (size_t i = 0; i < jobs.size(); ++i) {
        const Record& rec = records[i];
        BandResult& b = report.rhythms[jobs[i].rhythm].bands[jobs[i].band];
        b.matches += 1;
        b.finished += rec.finished;
        b.wins += rec.won;
        b.goalsFor += rec.goalsFor;
        b.goalsAgainst += rec.goalsAgainst;
        b.seconds += rec.seconds;
    }
    for (RhythmResult& r : report.rhythms)
        for (BandResult& b : r.bands)
            if (b.matches) {
                b.goalsFor /= b.matches;
                b.goalsAgainst /= b.matches;
                b.seconds /= b.matches;
            }
    report.matches = static_cast<long>(jobs.size());
    report.workers = std::max(1, options.workers);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}
