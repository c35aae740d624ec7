// A busy 3D frame drawn offscreen at 1080 × 1920: 20 animated players, 30 balls flying
// with trails, 200 particles, on the training pitch under a sky. One iteration is one
// whole frame: the step (clips, trails, particles) and the picture, finished.
//
// Counters: median_ms, the median frame; main_ms, the main thread's share of it (the
// software renderer shades vertices and sets up triangles there); cpu_ms, the work of
// every thread, pixels included, which the wall time divides among the cores.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/app/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "demo/demo3d.h"
#include "scenes/player_model.h"

using namespace tl;

namespace {

void build_busy_scene(Engine& e, Scene&) {
    Object& world = e.create_object("World");
    build_training_pitch(e, world);
    Object& sun = e.create_object("Sun");
    sun.set_rotation(look_rotation({-0.35f, -0.9f, -0.45f}));
    sun.add_component<DirectionalLight>().set_intensity(0.78f);
    Object& cam = e.create_object("Camera");
    cam.set_position({0, 3.2f, 9.5f});
    cam.set_rotation(look_rotation(Vec3(0, 0.6f, -1) - cam.position()));
    auto& camera = cam.add_component<Camera>();
    camera.set_field_of_view(50);
    camera.set_background(Color::rgb(0xdcefff));
    camera.set_sky_top(Color::rgb(0x6aaef0));
    camera.set_fog(Color::rgb(0xdcefff), 12, 45, 0.3f);

    const PlayerModelKit kit = make_player_model_kit();
    const char* states[] = {"CardIdle", "VictoryNew", "ShootAnim", "GK Idle", "Midfield Idle", "Tired", "PassAnim"};
    for (int i = 0; i < 20; ++i) {
        Object& tpl = build_player_model(e, kit, "Bench" + std::to_string(i), i % 4, static_cast<uint64_t>(i));
        const Vec3 at(-2.7f + 1.35f * static_cast<float>(i % 5), 0, -1.5f * static_cast<float>(i / 5));
        Object& model = e.instantiate(tpl, at, Quat(1, 0, 0, 0));
        model.child(0)->get_component<Animator>()->play(states[i % 7]);
    }
    for (int i = 0; i < 30; ++i) {
        Object& ball = build_ball(e, kit.ball_mesh, nullptr, 0);
        const float x = -3.0f + 0.2f * static_cast<float>(i);
        ball.set_position({x, 0.11f, 1.5f});
        jump_to(ball, {-x, 0.11f, -5.0f}, 2.0f + 0.05f * static_cast<float>(i), 1, 1.2f).loops(-1, Loop::Yoyo);
    }
    // 200 particles at a time: four effects of 50.
    for (int i = 0; i < 4; ++i) {
        Object& fx = e.create_object("Effect");
        fx.set_position({-2.0f + 1.3f * static_cast<float>(i), 1.0f, 0.5f});
        ParticleSettings s = i % 2 ? ParticleSystem::gold_sparkles() : ParticleSystem::water_spray();
        s.max_particles = 50;
        s.rate = 200;
        s.play_on_start = true;
        fx.add_component<ParticleSystem>(s);
    }
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

double process_cpu() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return seconds(r.ru_utime) + seconds(r.ru_stime);
}

double thread_cpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_Render3dFrame(benchmark::State& state) {
    Runtime rt({});
    rt.engine().register_scene(0, "Busy", build_busy_scene);
    rt.engine().load_scene_now(0);
    Renderer& renderer = rt.get<Renderer>();
    // Warm up: the context, shaders, uploads, and the particles out at their full count.
    for (int i = 0; i < 60; ++i) rt.step_frame();
    renderer.render();
    glFinish();

    std::vector<double> wall, main;
    const double cpu_start = process_cpu();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double m0 = thread_cpu();
        rt.step_frame();
        renderer.render();
        glFinish();
        main.push_back((thread_cpu() - m0) * 1000);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_ms"] = median(wall);
    state.counters["main_ms"] = median(main);
    state.counters["cpu_ms"] = (process_cpu() - cpu_start) * 1000 / static_cast<double>(std::max<size_t>(wall.size(), 1));
}

}  // namespace

BENCHMARK(BM_Render3dFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
