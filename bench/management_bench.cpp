// The management screen's frame while a card is dragged, at 1080 × 1920: the real game,
// past its first-run welcome, with a midfielder held and carried round in circles over
// the pitch, so that the follow loop, the tilt and the blinking slots run every frame.
// "logic" is one frame of the game (the frame's update, value animations, layouts,
// pointer routing); "draw" adds drawing the whole screen offscreen, 3D field included
// (finished with glFinish). Both print the median over repetitions; the CPU column is
// the main thread's time (the software renderer rasterises on its own threads, which the
// real-time column includes).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/app/runtime.h"
#include "platform/render/gl.h"
#include "platform/render/renderer.h"
#include "scenes/game_scenes.h"
#include "team/card.h"
#include "training/player.h"

namespace {

using namespace tl;

class DraggingScreen {
public:
    DraggingScreen() : rt_(options()) {
        register_game(rt_);
        rt_.engine().load_scene_now(0);
        frames(2);
        // The first-run welcome takes two taps.
        for (int i = 0; i < 2; ++i) {
            rt_.input().feed_pointer_down({540, 1200});
            frames(1);
            rt_.input().feed_pointer_up();
            frames(30);
        }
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
    for (auto _ : state) {
        s.frame();
        renderer.render();
        glFinish();
    }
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
