// One frame of the match scene while the points are played: the runner held on and off
// in two-second bursts, the opponent, the keeper, the seven jogging figures, the ball's
// physics and triggers, the score board's pauses and the transitions between points.
// The engine's share of the frame only (no drawing); the counter is the share of frames
// inside a running point.
#include <benchmark/benchmark.h>

#include "core/level_manager.h"
#include "platform/app/runtime.h"
#include "scenes/game_scenes.h"

namespace {

using namespace tl;

void BM_MatchFrame(benchmark::State& state) {
    Runtime rt(RuntimeOptions{});
    register_game(rt);
    rt.engine().load_scene_now(1);
    rt.step_seconds(1);
    int64_t frame = 0, running = 0;
    bool held = false;
    for (auto _ : state) {
        const bool point = LevelManager::gamestate == GameState::Normal;
        const bool hold = point ? (frame / 120) % 2 == 0 : LevelManager::gamestate == GameState::BeforeStart;
        if (hold != held) {
            if (hold) {
                rt.input().feed_pointer_down({540, 1100});
            } else {
                rt.input().feed_pointer_up();
            }
            held = hold;
        }
        rt.step_frame();
        running += point;
        ++frame;
    }
    state.counters["inPoint"] = static_cast<double>(running) / static_cast<double>(frame);
}

}  // namespace

BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(1.0);
