// Our value animations against tweeny on the same work: N float animations, sine in-out,
// stepped for 600 frames of 1/60 s, each writing its value into an array every frame.
// Ours run as the game runs them: a managed set in the runtime's frame. The "managed" run
// adds what the game adds: every animation bound to an object, with a completion callback,
// and half of the objects' animations stopped by object midway.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include <tweeny/tweeny.h>

#include "bench_support.h"
#include "platform/app/runtime.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace {

constexpr int kFrames = 600;
constexpr float kDuration = 10.0f;  // every animation runs for the whole 600 frames

// time_per_step: seconds per animation-step (the console shows it as "15.2n" for 15.2 ns).
void report(benchmark::State& state, double steps, uint64_t allocations) {
    state.counters["time_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / (static_cast<double>(kFrames) * static_cast<double>(state.iterations()));
}

void BM_Tweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tl::Runtime rt({});
    const tl::Tweens& tweens = rt.get<tl::Tweens>();
    std::vector<float> values(static_cast<size_t>(n));
    double steps = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            tl::animate(0.0f, 1.0f, kDuration, [v = &values[static_cast<size_t>(i)]](float x) { *v = x; })
                .ease(tl::Ease::InOutSine);
        const uint64_t before = tl::bench::allocation_count();
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            steps += static_cast<double>(tweens.active_count());
            rt.step_frame();
        }
        allocations += tl::bench::allocation_count() - before;
        benchmark::DoNotOptimize(values.data());
    }
    report(state, steps, allocations);
}

void BM_TweensManaged(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    tl::Runtime rt({});
    rt.engine().register_scene(0, "Bench", [](tl::Engine&, tl::Scene&) {});
    rt.engine().load_scene_now(0);
    std::vector<tl::Object*> objects;
    for (int i = 0; i < 256; ++i) objects.push_back(&rt.engine().create_object("target"));
    const tl::Tweens& tweens = rt.get<tl::Tweens>();
    std::vector<float> values(static_cast<size_t>(n));
    int completions = 0;
    double steps = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i)
            tl::animate(0.0f, 1.0f, kDuration, [v = &values[static_cast<size_t>(i)]](float x) { *v = x; })
                .ease(tl::Ease::InOutSine)
                .bind(*objects[static_cast<size_t>(i) % objects.size()])
                .on_complete([&completions] { ++completions; });
        const uint64_t before = tl::bench::allocation_count();
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            if (f == kFrames / 2)
                for (size_t o = 0; o < objects.size(); o += 2) tl::kill_tweens(*objects[o]);
            steps += static_cast<double>(tweens.active_count());
            rt.step_frame();
        }
        allocations += tl::bench::allocation_count() - before;
        benchmark::DoNotOptimize(values.data());
    }
    benchmark::DoNotOptimize(completions);
    report(state, steps, allocations);
}

void BM_Tweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<size_t>(n));
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<tweeny::tween<float>> tweens;
        tweens.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            tweens.push_back(tweeny::from(0.0f).to(1.0f).during(static_cast<uint32_t>(kDuration * 1000)).via(tweeny::easing::sinusoidalInOut));
        const uint64_t before = tl::bench::allocation_count();
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f)
            for (int i = 0; i < n; ++i) values[static_cast<size_t>(i)] = tweens[static_cast<size_t>(i)].step(int32_t{16});
        allocations += tl::bench::allocation_count() - before;
        benchmark::DoNotOptimize(values.data());
        state.PauseTiming();
        tweens.clear();
        state.ResumeTiming();
    }
    report(state, static_cast<double>(n) * kFrames * static_cast<double>(state.iterations()), allocations);
}

}  // namespace

BENCHMARK(BM_Tweens)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweensManaged)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tweeny)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
