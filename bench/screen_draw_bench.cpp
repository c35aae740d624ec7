// The CPU cost of drawing one whole frame of the game's real screens offscreen, at
// 1080 × 1920 and at the default window's 540 × 960: the squad screen at rest past its first-run welcome, a match while points
// are played, and a player's training drill. One iteration is one frame: the step and
// the picture, finished (glFinish).
//
// Counters: cpu_ms, the median CPU time of a frame over every thread of the process (the
// software renderer shades pixels on its own threads); main_ms, the main thread's share;
// batches, the UI's draw calls; screens, the pixels its shapes cover as a share of the
// screen's (after what nothing would show is dropped), and blended, the share of them drawn
// over what lies under them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "bench_support.h"
#include "core/level_manager.h"
#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"
#include "platform/gpu/gl.h"
#include "platform/render/renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/mesh.h"
#include "platform/ui/ui_system.h"
#include "scenes/game_scenes.h"
#include "tutorial/tutorial_panel.h"

namespace {

using namespace tl;

double clock_ms(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Game {
    explicit Game(int scene) : rt(RuntimeOptions{}) {
        register_game(rt);
        rt.engine().load_scene_now(scene);
        rt.step_seconds(0.5f);
    }
    void tap(Vec2 at) { tl::bench::tap(rt, at); }
    void tap_on(const std::string& path) { tl::bench::tap_on(rt, path); }
    // Past the first-run tutorial: the welcome, then straight to its last step, whose
    // press completes it.
    void past_welcome() {
        tap({540, 1200});
        rt.step_seconds(0.3f);
        TutorialPanel& tutorial = *TutorialPanel::instance;
        while (tutorial.tutorialState + 1 < tutorial.object().child_count()) tutorial.ChangeTutorialState();
        rt.step_frame();
        tap({540, 1200});
        rt.step_seconds(3);
    }
    Runtime rt;
};

// Frames of `game`, `before` running ahead of each (input, say).
template <class Before>
void measure(benchmark::State& state, Game& game, Before&& before) {
    Renderer& renderer = game.rt.get<Renderer>();
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    if (!renderer.render(scale)) {
        state.SkipWithError("this machine cannot draw offscreen");
        return;
    }
    glFinish();
    std::vector<double> cpu, main;
    for (auto _ : state) {
        const double c0 = clock_ms(CLOCK_PROCESS_CPUTIME_ID), m0 = clock_ms(CLOCK_THREAD_CPUTIME_ID);
        before();
        game.rt.step_frame();
        renderer.render(scale);
        glFinish();
        cpu.push_back(clock_ms(CLOCK_PROCESS_CPUTIME_ID) - c0);
        main.push_back(clock_ms(CLOCK_THREAD_CPUTIME_ID) - m0);
    }
    state.counters["cpu_ms"] = median(cpu);
    state.counters["main_ms"] = median(main);
    const UiMesh& mesh = game.rt.get<Ui>().build_mesh();
    state.counters["batches"] = static_cast<double>(mesh.batches.size());
    // How many screens' worth of pixels the UI shades (what is left after the shapes
    // nothing would show are dropped), and of it, blended: the floor shades one screen.
    const Vec2 screen = game.rt.screen_size();
    GlyphAtlas& atlas = game.rt.get<Ui>().fonts().atlas();
    const Vec4 uv = atlas.white_uv();
    UiDrawList list;
    visible_parts(mesh, screen, {atlas.texture().get(), {uv.x, uv.y}}, list);
    const auto at = [&](uint32_t i) {
        return i < mesh.vertices.size() ? mesh.vertices[i].position : list.extra[i - mesh.vertices.size()].position;
    };
    double all = 0, blended = 0;
    for (const UiBatch& b : list.batches) {
        for (uint32_t i = b.first_index; i + 2 < b.first_index + b.index_count; i += 3) {
            const Vec2 p = at(list.indices[i]), q = at(list.indices[i + 1]), r = at(list.indices[i + 2]);
            const double area = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5;
            all += area;
            if (!is_opaque(b.shader)) blended += area;
        }
    }
    state.counters["screens"] = all / (screen.x * screen.y);
    state.counters["blended"] = blended / (screen.x * screen.y);
}

void BM_DrawSquadScreen(benchmark::State& state) {
    Game game(0);
    game.past_welcome();
    measure(state, game, [] {});
}

void BM_DrawTraining(benchmark::State& state) {
    Game game(0);
    game.past_welcome();
    game.tap_on("Canvas/UIMain/Field/Positions/Slot[9]/Card");
    game.rt.step_seconds(1);
    game.tap_on("Canvas/UIMain/TrainingCard/Train");
    game.rt.step_seconds(3);
    measure(state, game, [] {});
}

void BM_DrawMatch(benchmark::State& state) {
    Game game(1);
    int64_t frame = 0;
    bool held = false;
    // The runner held on and off in two-second bursts, as in the match's logic benchmark.
    measure(state, game, [&] {
        const bool point = LevelManager::gamestate == GameState::Normal;
        const bool hold = point ? (frame / 120) % 2 == 0 : LevelManager::gamestate == GameState::BeforeStart;
        if (hold != held) {
            if (hold) {
                game.rt.input().feed_pointer_down({540, 1100});
            } else {
                game.rt.input().feed_pointer_up();
            }
            held = hold;
        }
        ++frame;
    });
}

}  // namespace

// The argument is the picture's size in % of the screen: 100, the whole 1080 × 1920; 50,
// as the default 540 × 960 window draws it.
BENCHMARK(BM_DrawSquadScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(100)->Arg(50);
BENCHMARK(BM_DrawTraining)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(100)->Arg(50);
BENCHMARK(BM_DrawMatch)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(100)->Arg(50);
