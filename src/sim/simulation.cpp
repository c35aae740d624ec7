/*
 * Plays every rhythm over every difficulty band and sums up the outcomes. run_simulation lays the
 * work out as a flat list of jobs, one match each, and run_jobs spreads them over workers that
 * each own a MatchBot. Each match comes back as the bytes of a Record, kept by job index and added
 * up only after run_jobs returns. crowd_bands later merges a report's rhythms into one.
 */
#include "sim/simulation.h"

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "match/end_match_enemy.h"
#include "sim/workers.h"

namespace {

struct Job {
    size_t rhythm, band;
    int match;  // within its band
};

// One finished match as a worker reports it.
struct Record {
    // Travels as raw bytes and is rebuilt with memcpy, so it must stay trivially copyable: no
    // strings or vectors. Each goal count has to fit in 8 bits.
    uint8_t finished = 0, won = 0, goalsFor = 0, goalsAgainst = 0;
    float seconds = 0;
};

MatchSetup setup_of(const SimulationOptions& options, const DifficultyBand& band, int match) {
    // Goes round the band's cells in turn: with 3 cells, matches 0 to 4 use cells 0, 1, 2, 0, 1.
    // The band must have a cell, or this divides by zero.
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

}  // namespace

// Walks the differences upwards, so a band's lowest is set once and its highest moves on with each
// step. This relies on each difficulty covering one unbroken run of differences.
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
        // Teams below the weakest possible are left out: against an opponent of 9, a difference of
        // 1 gives 10 and is dropped, while 2 gives the cell (11, 9).
        for (int opponent : opponentPowers)
            if (opponent + d >= kWeakestTeam) band.cells.emplace_back(opponent + d, opponent);
    }
    std::vector<DifficultyBand> bands;
    for (auto& [key, band] : by_difficulty) {
        if (band.cells.empty()) continue;
        // Asks for the difficulty one step beyond the band. Only past the grid's ends can it be
        // the same one, for example at -21.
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
    // For 0 wins in 200, centre and half are both about 0.0094, so the interval runs from 0 to
    // about 0.019 instead of having no width.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::vector<BandResult> crowd_bands(const SimulationReport& report) {
    std::vector<BandResult> crowd;
    for (const RhythmResult& r : report.rhythms) {
        // The first rhythm with bands lends the crowd its bands with empty counts, then is added
        // like the others. Bands are matched by position, so each rhythm must hold the same bands
        // in the same order.
        if (crowd.empty()) {
            for (const BandResult& b : r.bands) {
                BandResult c;
                c.band = b.band;
                c.opponentPace = b.opponentPace;
                crowd.push_back(c);
            }
        }
        for (size_t i = 0; i < r.bands.size() && i < crowd.size(); ++i) {
            const BandResult& b = r.bands[i];
            BandResult& c = crowd[i];
            // A mean times its matches gives the total back: means of 1 and 3 goals over 200
            // matches each make 800 goals in 400 matches, a mean of 2.
            c.goalsFor += b.goalsFor * b.matches;
            c.goalsAgainst += b.goalsAgainst * b.matches;
            c.seconds += b.seconds * b.matches;
            c.matches += b.matches;
            c.finished += b.finished;
            c.wins += b.wins;
            c.close += b.close;
        }
    }
    for (BandResult& c : crowd)
        if (c.matches) {
            c.goalsFor /= c.matches;
            c.goalsAgainst /= c.matches;
            c.seconds /= c.matches;
        }
    return crowd;
}

SimulationReport run_simulation(const SimulationOptions& options, const std::function<void(long, long)>& progress) {
    const auto start = std::chrono::steady_clock::now();
    SimulationReport report;
    std::vector<DifficultyBand> bands;
    std::vector<Job> jobs;
    std::vector<Record> records;
    {
        // The block ends this bot before run_jobs starts: with one worker the next MatchBot is
        // made on this same thread, and the game's controllers are one of each per thread.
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
    }
    long done = 0;
    JobCallbacks callbacks;
    callbacks.startWorker = [&]() -> JobRunner {
        auto bot = std::make_shared<MatchBot>();
        return [&, bot](size_t i, const JobTick&) {
            const Record r = play(*bot, options, bands, jobs, static_cast<uint32_t>(i));
            return std::string(reinterpret_cast<const char*>(&r), sizeof r);
        };
    };
    callbacks.finished = [&](size_t i, const std::string& bytes) {
        // A reply of another size leaves the default record, which counts as an unfinished match
        // without goals.
        if (bytes.size() == sizeof(Record)) std::memcpy(&records[i], bytes.data(), sizeof(Record));
        if (progress) progress(++done, static_cast<long>(jobs.size()));
    };
    const double cpu = cpu_seconds();
    run_jobs(jobs.size(), options.workers, callbacks);
    report.cpuSeconds = cpu_seconds() - cpu;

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
        // 3-1 counts as close because the lower score is above 0; 3-0 doesn't, nor does an
        // undecided 1-1.
        b.close += rec.finished && std::min(rec.goalsFor, rec.goalsAgainst) > 0;
    }
    // Only now, with every record added, may the totals become means.
    for (RhythmResult& r : report.rhythms)
        for (BandResult& b : r.bands)
            if (b.matches) {
                b.goalsFor /= b.matches;
                b.goalsAgainst /= b.matches;
                b.seconds /= b.matches;
            }
    report.matches = static_cast<long>(jobs.size());
    report.workers = std::max(1, options.workers);
    // Includes loading the first bot, which cpuSeconds leaves out.
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}
