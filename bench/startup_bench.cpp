// Start-up to the first frame in a real window: the runtime and the game's services, the
// window and its GL context, the management scene (records, pictures, fonts, shaders),
// the first frame's step and its picture, shown with the first buffer swap. Each
// iteration starts from nothing, with a fresh data folder (a first start). Needs a
// display (run under xvfb-run); skipped without one.
//
// Counters: wall_ms and cpu_ms (every thread of the process), medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/app/window_loop.h"
#include "platform/render/renderer.h"
#include "scenes/game_scenes.h"

namespace {

using namespace tl;

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "touchline-startup-bench";
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        RuntimeOptions o;
        o.headless = false;
        o.data_dir = dir;
        state.ResumeTiming();

        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpu_ms();
        auto rt = std::make_unique<Runtime>(o);
        register_game(*rt);
        std::unique_ptr<Backend> window;
        try {
            window = open_window(*rt, {});
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        rt->engine().load_scene_now(0);
        rt->step_frame(window->begin_frame(*rt));
        rt->get<Renderer>().present();
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(cpu_ms() - c0);

        state.PauseTiming();
        window.reset();
        rt.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.counters["wall_ms"] = median(wall);
    state.counters["cpu_ms"] = median(cpu);
}

}  // namespace

BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(15);
