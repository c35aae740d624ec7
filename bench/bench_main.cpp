// The benchmark binary: Google Benchmark's usual console output, then a summary of the
// value-animation comparison (time per animation-step, ours against tweeny), and each
// screen's drawn frame beside the machine's floor (bench/floor), measured in the same run.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// The floor program's one full-screen picture at `size`, run beside this process with the
// same render threads; 0 when it cannot run.
double floor_cpu_ms(const std::filesystem::path& floor, const char* size) {
    const std::string cmd = floor.string() + " draw " + size + " 2> /dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) return 0;
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    pclose(out);
    const char* at = read ? std::strstr(line, "cpu_ms=") : nullptr;
    return at ? std::atof(at + 7) : 0;
}

// A draw benchmark's CPU per frame, by its name and argument (the run's name may go on with
// its settings, "/min_time:2.000").
double draw_cpu_ms(const Collector& c, const std::string& name) {
    for (const auto& [run, counters] : c.results) {
        if (run != name && run.rfind(name + "/", 0) != 0) continue;
        const auto v = counters.find("cpu_ms");
        return v == counters.end() ? 0 : v->second;
    }
    return 0;
}

// Each screen's drawn frame beside the floor: the same run, the same machine, the same load.
void print_floor_summary(const Collector& c, const std::filesystem::path& floor) {
    struct Size {
        const char* arg;
        const char* pixels;
        double floor = 0;
    };
    Size sizes[] = {{"100", "1080x1920"}, {"50", "540x960"}};
    bool any = false;
    for (Size& s : sizes) {
        for (const char* screen : {"BM_DrawSquadScreen/", "BM_DrawTraining/", "BM_DrawMatch/"})
            any = any || draw_cpu_ms(c, screen + std::string(s.arg)) > 0;
    }
    if (!any || !std::filesystem::exists(floor)) return;
    for (Size& s : sizes) s.floor = floor_cpu_ms(floor, s.pixels);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nDrawn frames beside the floor (touchline_floor: one full-screen bilinear picture), CPU ms, "
                "LP_NUM_THREADS=%s\n", threads ? threads : "?");
    std::printf("%-20s %22s %22s\n", "", sizes[0].pixels, sizes[1].pixels);
    std::printf("%-20s %13.1f %8s %13.1f %8s\n", "floor", sizes[0].floor, "", sizes[1].floor, "");
    for (const char* screen : {"SquadScreen", "Training", "Match"}) {
        std::printf("%-20s", screen);
        for (const Size& s : sizes) {
            const double v = draw_cpu_ms(c, "BM_Draw" + std::string(screen) + "/" + s.arg);
            if (v > 0 && s.floor > 0) {
                std::printf(" %13.1f %7.2fx", v, v / s.floor);
            } else {
                std::printf(" %22s", "-");
            }
        }
        std::printf("\n");
    }
    std::printf("(start-up, the real window and one render thread: scripts/measure-cost)\n");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    print_tween_summary(collector);
    print_floor_summary(collector, std::filesystem::path(argv[0]).parent_path() / "touchline_floor");
    benchmark::Shutdown();
    return 0;
}
