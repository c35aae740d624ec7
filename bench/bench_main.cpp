// The benchmark binary: Google Benchmark's usual console output, then a summary of the
// value-animation comparison (time per animation-step, ours against tweeny).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench_support.h"

namespace {
// Counts heap allocations by replacing the global operator new, and ends the benchmark runs with a
// comparison table. The count only grows, so a benchmark reads it before and after its work and
// keeps the difference. The reporter files counters by run name while printing them, and the
// summary looks those names up once all runs are over.
std::atomic<uint64_t> g_allocations{0};
}  // namespace

uint64_t tl::bench::allocation_count() { return g_allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for exhaustion here, so an empty request takes
    // one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Both forms must use free, because the memory comes from malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Keeps what the console shows and remembers each run's counters by name.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as a median over repetitions also arrive as runs; only measured ones
            // are kept.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            for (const auto& [name, counter] : run.counters) results[run.benchmark_name()][name] = counter.value;
        }
    }
    std::map<std::string, std::map<std::string, double>> results;
};

void print_tween_summary(const Collector& c) {
    auto value = [&c](const std::string& run, const char* counter) -> double {
        auto r = c.results.find(run);
        if (r == c.results.end()) return 0;
        auto v = r->second.find(counter);
        return v == r->second.end() ? 0 : v->second;
    };
    bool header = false;
    for (const char* n : {"1000", "10000", "100000"}) {
        // The counter holds seconds per step: 1.52e-8 becomes 15.2 ns.
        const double ours = value(std::string("BM_Tweens/") + n, "time_per_step") * 1e9;
        const double managed = value(std::string("BM_TweensManaged/") + n, "time_per_step") * 1e9;
        const double peer = value(std::string("BM_Tweeny/") + n, "time_per_step") * 1e9;
        // A run left out by a filter reads as 0, so its row is dropped before the division; a
        // missing managed run just prints 0.00.
        if (ours == 0 || peer == 0) continue;
        if (!header) {
            std::printf("\nValue animations: float, sine in-out, 600 frames (time per animation-step)\n");
            std::printf("%9s %12s %14s %12s %14s %20s\n", "N", "ours ns", "managed ns", "tweeny ns", "ours/tweeny",
                        "ours allocs/frame");
            header = true;
        }
        std::printf("%9s %12.2f %14.2f %12.2f %14.2f %20.2f\n", n, ours, managed, peer, ours / peer,
                    value(std::string("BM_Tweens/") + n, "allocs_per_frame"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    print_tween_summary(collector);
    benchmark::Shutdown();
    return 0;
}
