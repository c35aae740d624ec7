// The management screen's frame while a card is dragged, at 1080 × 1920: the real game,
// past its first-run welcome, with a midfielder held and carried round in circles over
// the pitch, so that the follow loop, the tilt and the blinking slots run every frame.
// "logic" is one frame of the game (the frame's update, value animations, layouts,
// pointer routing); "draw" adds drawing the whole screen offscreen, 3D field included
// (finished with glFinish). Both print the median over repetitions; the CPU column is
// the main thread's time, the cpu_ms counter that of every thread (the software renderer
// rasterises on its own threads).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/app/runtime.h"
#include "platform/gpu/gl.h"
#include "platform/render/renderer.h"
#include "scenes/game_scenes.h"
#include "team/card.h"
#include "training/player.h"
#include "tutorial/tutorial_panel.h"

namespace {

using namespace tl;

class DraggingScreen {
public:
    DraggingScreen() : rt_(options()) {
        register_game(rt_);
        rt_.engine().load_scene_now(0);
        frames(2);
        // Past the first-run tutorial: the welcome, then straight to its last step, whose
        // press completes it.
        tap({540, 1200});
        frames(30);
        TutorialPanel& tutorial = *TutorialPanel::instance;
        while (tutorial.tutorialState + 1 < tutorial.object().child_count()) tutorial.ChangeTutorialState();
        frames(1);
        tap({540, 1200});
        frames(60);
        // Slot 6's card: held past the hold delay, it follows the pointer.
        const Object& slot = *rt_.engine().find_path("Canvas/UIMain/Field/Positions/Slot[6]");
        const Rect r = slot.rect()->world_rect();
        const Vec2 at{r.x + r.w * 0.5f, rt_.screen_size().y - (r.y + r.h * 0.5f)};
        rt_.input().feed_pointer_down(at);
        frames(12);
        card_ = Player::instance->selectedCard;
    }

    bool dragging() const { return card_ && card_->isMoving; }

    // One frame with the pointer a little further round its circle over the pitch.
    void frame() {
        const float a = static_cast<float>(n_++) * 0.08f;
        rt_.input().feed_pointer_move({540 + 300 * std::cos(a), 900 + 300 * std::sin(a)});
        rt_.step_frame();
    }

    Runtime& runtime() { return rt_; }

private:
    static RuntimeOptions options() {
        RuntimeOptions o;
        o.headless = true;
        o.seed = 1;
        return o;  // no data folder: nothing is written while it runs
    }
    void tap(Vec2 at) {
        rt_.input().feed_pointer_down(at);
        frames(1);
        rt_.input().feed_pointer_up();
        frames(1);
    }
    void frames(int k) {
        for (int i = 0; i < k; ++i) rt_.step_frame();
    }

    Runtime rt_;
    Ref<Card> card_;
    int n_ = 0;
};

void BM_ManagementDragLogic(benchmark::State& state) {
    DraggingScreen s;
    if (!s.dragging()) {
        state.SkipWithError("the card did not start to follow the pointer");
        return;
    }
    for (auto _ : state) s.frame();
    if (!s.dragging()) state.SkipWithError("the drag ended during the run");
}

void BM_ManagementDragDraw(benchmark::State& state) {
    DraggingScreen s;
    Renderer& renderer = s.runtime().get<Renderer>();
    if (!s.dragging() || !renderer.render()) {
        state.SkipWithError("no drag, or this machine cannot draw offscreen");
        return;
    }
    timespec c0{}, c1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c0);
    for (auto _ : state) {
        s.frame();
        renderer.render();
        glFinish();
    }
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c1);
    const double ms = static_cast<double>(c1.tv_sec - c0.tv_sec) * 1e3 + static_cast<double>(c1.tv_nsec - c0.tv_nsec) * 1e-6;
    state.counters["cpu_ms"] = ms / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

}  // namespace

BENCHMARK(BM_ManagementDragLogic)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);
BENCHMARK(BM_ManagementDragDraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MinTime(1.0);
