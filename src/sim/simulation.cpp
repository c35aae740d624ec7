/*
 * Plays a grid of bot matches, every rhythm against every difficulty band, and averages the
 * results. run_simulation reads the game's figures through a first bot, builds the bands and lists
 * the jobs; the jobs are then played in this process or by forked workers that send their records
 * back through pipes. Each record is stored under its job's index, so the order in which matches
 * finish has no effect on the sums. The first bot must be gone before the workers are forked,
 * since each of them builds a game of its own.
 */
#include "sim/simulation.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>

#include "match/end_match_enemy.h"

namespace {

// Rhythm and band are indexes into the options' rhythms and the list of bands; run_simulation
// finds the result to add to by the same two numbers.
struct Job {
    size_t rhythm, band;
    int match;  // within its band
};

// One finished match as a worker reports it through its pipe; small enough to be
// written whole (a pipe never splits a write this short).
struct Record {
    // Workers finish in no fixed order, so each record names the job it belongs to.
    uint32_t job;
    uint8_t finished, won, goalsFor, goalsAgainst;
    float seconds;
};

// Matches go round the band's pairings in turn: with 3 cells, match 4 plays cell 1. The band must
// have at least one cell, or the remainder would divide by zero.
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
            const std::vector<Job>& jobs, uint32_t index) {
    const Job& job = jobs[index];
    const MatchOutcome o = bot.play(setup_of(options, bands[job.band], job.match), options.rhythms[job.rhythm]);
    return {index, o.finished, o.won, static_cast<uint8_t>(o.goalsFor), static_cast<uint8_t>(o.goalsAgainst), o.seconds};
}

// Adds user and system time. For RUSAGE_CHILDREN the system counts only children that have been
// waited for, so run_workers must have collected its workers before the second reading.
double cpu_seconds(int who) {
    rusage use{};
    getrusage(who, &use);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(use.ru_utime) + s(use.ru_stime);
}

// A worker: its own game, every `stride`-th job from `first`, each result down `out`.
[[noreturn]] void work(int out, const SimulationOptions& options, const std::vector<DifficultyBand>& bands,
                       const std::vector<Job>& jobs, size_t first, size_t stride) {
    int status = 0;
    try {
        MatchBot bot;
        // Workers share the list without talking to each other: of 3 workers, the one starting at
        // 1 plays jobs 1, 4, 7 and so on. This also spreads each band over the workers.
        for (size_t i = first; i < jobs.size(); i += stride) {
            const Record r = play(bot, options, bands, jobs, static_cast<uint32_t>(i));
            if (write(out, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) {
                status = 1;
                break;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "touchline simulate: %s\n", e.what());
        status = 1;
    }
    close(out);
    std::fflush(stderr);
    _exit(status);  // the parent's buffers and exit handlers are not the worker's
}

// Runs the jobs in `workers` processes; fills `records` by job index.
void run_workers(const SimulationOptions& options, const std::vector<DifficultyBand>& bands,
                 const std::vector<Job>& jobs, std::vector<Record>& records,
                 const std::function<void(long, long)>& progress) {
    // Emptied before forking, so that no child starts with a copy of text still waiting to be
    // printed.
    std::fflush(stdout);
    std::fflush(stderr);
    // The fd becomes -1 once the pipe is closed, and pending holds bytes of a record that has not
    // fully arrived.
    struct Worker {
        pid_t pid;
        int fd;
        std::vector<char> pending;
    };
    std::vector<Worker> workers;
    for (int w = 0; w < options.workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        if (pid == 0) {
            // The child keeps only its own writing end; the reading ends of earlier workers came
            // along with the fork.
            close(fds[0]);
            for (const Worker& other : workers) close(other.fd);
            work(fds[1], options, bands, jobs, static_cast<size_t>(w), static_cast<size_t>(options.workers));
        }
        // Must happen before the next fork. While any process still holds this writing end, the
        // parent never sees the end of the pipe, and the loop below would wait forever.
        close(fds[1]);
        workers.push_back({pid, fds[0], {}});
    }

    long done = 0;
    const long total = static_cast<long>(jobs.size());
    size_t open = workers.size();
    std::vector<pollfd> polls;
    while (open > 0) {
        polls.clear();
        for (const Worker& w : workers)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("lost the workers: ") + std::strerror(errno));
        }
        for (Worker& w : workers) {
            if (w.fd < 0) continue;
            bool ready = false;
            // Any event counts, not just data: a worker that hangs up must also be read, because
            // the read of 0 bytes is what closes its pipe here.
            for (const pollfd& p : polls)
                if (p.fd == w.fd && p.revents) ready = true;
            if (!ready) continue;
            char buf[4096];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            // A read can end inside a record. With 12-byte records, 4096 bytes hold 341 whole ones
            // and 4 bytes over, which stay in pending until the next read completes them.
            w.pending.insert(w.pending.end(), buf, buf + n);
            size_t used = 0;
            for (; used + sizeof(Record) <= w.pending.size(); used += sizeof(Record)) {
                Record r;
                std::memcpy(&r, w.pending.data() + used, sizeof r);
                if (r.job < records.size()) records[r.job] = r;
                ++done;
            }
            w.pending.erase(w.pending.begin(), w.pending.begin() + static_cast<long>(used));
            if (progress && used > 0) progress(done, total);
        }
    }

    // Every worker is waited for, even after one has failed, so none is left behind and the
    // processor time of all is counted.
    bool failed = false;
    for (const Worker& w : workers) {
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    if (failed || done != total)
        throw std::runtime_error("a worker stopped early (" + std::to_string(done) + " of " + std::to_string(total) +
                                 " matches played)");
}

}  // namespace

// Walks the power differences upwards, so the first one seen for a difficulty is the band's lowest
// and the last its highest. Each difference is paired with every opponent power: +2 against 9
// gives the cell 11/9, kept only if the team is not below kWeakestTeam.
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
        // A band without pairings has nothing to play, and setup_of could not choose a cell from
        // it.
        if (band.cells.empty()) continue;
        // Looks one step beyond each end: if the difficulty is still the same there, the band goes
        // on past the differences that were walked.
        band.openBelow = EndMatchEnemy::DifficultFor(band.lowest - 1) == band.difficulty;
        band.openAbove = EndMatchEnemy::DifficultFor(band.highest + 1) == band.difficulty;
        bands.push_back(std::move(band));
    }
    return bands;
}

// The Wilson score interval, which stays sensible for few matches and for rates near 0 or 1: 10
// wins in 10 give about 0.72 to 1, not a width of zero. With no matches nothing is known, so the
// range is 0 to 1.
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
        // The order is rhythm, band, match. With 5 bands of 200 matches, match 3 of band 2 under
        // rhythm 1 is job 1000 + 400 + 3 = 1403.
        for (size_t r = 0; r < options.rhythms.size(); ++r)
            for (size_t b = 0; b < bands.size(); ++b)
                for (int m = 0; m < options.matchesPerBand; ++m) jobs.push_back({r, b, m});
        records.resize(jobs.size());
        // A single worker needs no fork and plays on with the bot that is already loaded.
        if (options.workers <= 1) {
            const double cpu = cpu_seconds(RUSAGE_SELF);
            for (uint32_t i = 0; i < jobs.size(); ++i) {
                records[i] = play(bot, options, bands, jobs, i);
                if (progress) progress(static_cast<long>(i) + 1, static_cast<long>(jobs.size()));
            }
            report.cpuSeconds = cpu_seconds(RUSAGE_SELF) - cpu;
        }
    }
    if (options.workers > 1) {
        const double cpu = cpu_seconds(RUSAGE_CHILDREN);
        run_workers(options, bands, jobs, records, progress);
        report.cpuSeconds = cpu_seconds(RUSAGE_CHILDREN) - cpu;
    }

    // Results are laid out in the order of the rhythms and bands, so a job's two indexes lead
    // straight to its entry. A difficulty beyond the table of paces gets 0.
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
    // Goals and seconds turn from sums into means over all matches, unfinished ones included; wins
    // and finished stay counts.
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
