// One UI frame of a busy screen at 1080 × 1920: about 300 widgets (rounded images with
// shadows, rich-text labels, and a scrolling list of rows with a layout group), the list
// moving every frame. "build" is the engine's share of a frame: the frame's update,
// layouts, pointer routing and the UI mesh. "draw" adds the GL work of drawing it
// offscreen (finished with glFinish). Both print the median over repetitions; the CPU
// column is the main thread's time, the cpu_ms counter that of every thread (the software
// renderer rasterises on its own threads). The game's own screens are in
// screen_draw_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "platform/app/runtime.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using namespace tl;

int g_widgets = 0;

template <class T>
T& widget(Object& o) {
    ++g_widgets;
    return o.add_component<T>();
}

void build(Engine& e, Scene&) {
    g_widgets = 0;
    Object& canvas = create_canvas(e, "Canvas");
    Object& bg = create_ui_object(canvas, "Background");
    bg.rect()->stretch();
    widget<Image>(bg).set_color(Color::rgb(0x3A9A48));
    // A header of cards: rounded, shadowed images with rich-text labels.
    for (int i = 0; i < 24; ++i) {
        Object& card = create_ui_object(canvas, "Card");
        card.rect()->place({0, 1}, {20.0f + (i % 6) * 175.0f, -30.0f - (i / 6) * 120.0f}, {160, 100});
        auto& img = widget<Image>(card);
        img.corner_radius = 24;
        img.shadow.enabled = true;
        Object& label = create_ui_object(card, "Label");
        label.rect()->stretch(8, 8, 8, 8);
        auto& t = widget<Text>(label);
        t.set_font_size(30);
        t.set_alignment(TextAnchor::MiddleCenter);
        t.set_text("<b>" + std::to_string(60 + i) + "</b> <color=#0097DE>pts</color>");
    }
    // The list: 84 rows of a background, a badge and a two-part label.
    Object& view = create_ui_object(canvas, "View");
    view.rect()->place({0, 1}, {20, -520}, {1040, 1380});
    widget<Image>(view).set_color(Color(0, 0, 0, 0.3f));
    view.add_component<RectMask>();
    Object& content = create_ui_object(view, "Content");
    content.rect()->set_anchors({0, 1}, {1, 1});
    content.rect()->set_pivot({0.5f, 1});
    content.rect()->set_size_delta({0, 0});
    auto& rows = content.add_component<VerticalLayoutGroup>();
    rows.spacing = 12;
    rows.control_child_width = true;
    rows.force_expand_width = true;
    content.add_component<ContentSizeFitter>().vertical_fit = ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < 84; ++i) {
        Object& row = create_ui_object(content, "Row");
        row.rect()->set_size_delta({1000, 120});
        auto& img = widget<Image>(row);
        img.corner_radius = 26;
        Object& badge = create_ui_object(row, "Badge");
        badge.rect()->place({0, 0.5f}, {20, 0}, {80, 80});
        auto& b = widget<Image>(badge);
        b.corner_radius = 40;
        b.set_color(Color::rgb(i % 2 ? 0xE53935 : 0x1E88E5));
        Object& label = create_ui_object(row, "Label");
        label.rect()->stretch(130, 10, 20, 10);
        auto& t = widget<Text>(label);
        t.set_font_size(44);
        t.set_alignment(TextAnchor::MiddleLeft);
        t.set_text("Player " + std::to_string(i) + "  <color=green><b>" + std::to_string(50 + i % 40) + "</b></color>");
    }
    auto& scroll = view.add_component<ScrollRect>();
    scroll.content = content.rect();
    scroll.horizontal = false;
}

struct Screen {
    Screen() : rt(RuntimeOptions{}) {
        rt.engine().register_scene(0, "Bench", build);
        rt.engine().load_scene_now(0);
        rt.step_frame();
        scroll = rt.engine().find_path("Canvas/View")->get_component<ScrollRect>();
    }
    void frame() {
        scroll->set_vertical_normalized_position(0.5f + 0.5f * std::sin(static_cast<float>(n++) * 0.05f));
        rt.step_frame();
    }
    Runtime rt;
    ScrollRect* scroll = nullptr;
    int n = 0;
};

void BM_UiFrameBuild(benchmark::State& state) {
    Screen s;
    Ui& ui = s.rt.get<Ui>();
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(ui.build_mesh().vertices.data());
    }
    state.counters["widgets"] = g_widgets;
    state.counters["vertices"] = static_cast<double>(ui.build_mesh().vertices.size());
    state.counters["batches"] = static_cast<double>(ui.build_mesh().batches.size());
}

void BM_UiFrameDraw(benchmark::State& state) {
    Screen s;
    Renderer& renderer = s.rt.get<Renderer>();
    if (!renderer.render()) {
        state.SkipWithError("this machine cannot draw offscreen");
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
    state.counters["widgets"] = g_widgets;
}

}  // namespace

BENCHMARK(BM_UiFrameBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(1.0);
BENCHMARK(BM_UiFrameDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(1.0);
