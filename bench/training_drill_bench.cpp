// One frame of the running game while a player trains: the management scene with the
// attacker's shooting drill, every wave three gold balls, so that about five balls roll,
// fly and drop at once, each with its value animations, trail and sparkles, and every
// arrival fills the experience bar. The engine's share of the frame only (no
// drawing); the counter is the drill balls alive on average.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"
#include "scenes/game_scenes.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"

namespace {

using namespace tl;

struct Training {
    Training() : rt(RuntimeOptions{}) {
        register_game(rt);
        rt.engine().load_scene_now(0);
        rt.step_seconds(0.5f);
        // Past the welcome, then the attacker's card and its TRAIN button.
        tap({540, 1200});
        rt.step_seconds(0.3f);
        tap({540, 1200});
        rt.step_seconds(0.5f);
        tap_on("Canvas/UIMain/Field/Positions/Slot[9]/Card");
        rt.step_seconds(1);
        tap_on("Canvas/UIMain/TrainingCard/Train");
        rt.step_seconds(2);
        performer = Player::instance->playerModels.at(9)->child(0)->get_component<MidfielderBehaviour>();
        performer->minBallSpawn = performer->maxBallSpawn = 3;
        performer->ballSpawnType = 2;
        rt.step_seconds(3);  // the waves fill the field
    }
    void tap(Vec2 at) { tl::bench::tap(rt, at); }
    void tap_on(const std::string& path) { tl::bench::tap_on(rt, path); }
    Runtime rt;
    MidfielderBehaviour* performer = nullptr;
};

void BM_TrainingFrame(benchmark::State& state) {
    Training t;
    double balls = 0;
    for (auto _ : state) {
        t.rt.step_frame();
        balls += static_cast<double>(t.performer->instantiatedBalls.size());
    }
    state.counters["balls"] = balls / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_TrainingFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(1.0);
