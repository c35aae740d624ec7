#pragma once
// Runs the real game headless on a fresh data folder, with scripted pointer input in
// top-left screen pixels (as scripts and screenshots measure), stepping whole frames
// of 1/60 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../platform/io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/core/engine.h"
#include "platform/core/rect_transform.h"
#include "scenes/game_scenes.h"
#include "tutorial/tutorial_panel.h"

class GameTest : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<tl::Runtime> rt;

    // Starts (or restarts) the game on this test's data folder, in the management scene.
    void start(uint64_t seed = 1, int scene = 0) {
        rt.reset();
        tl::RuntimeOptions options;
        options.headless = true;
        options.seed = seed;
        options.data_dir = dir.path();
        rt = std::make_unique<tl::Runtime>(options);
        register_game(*rt);
        rt->engine().load_scene_now(scene);
        frames(2);
    }
    // Starts the game and finishes the first-run tutorial, so that cards drop normally: the
    // welcome, then straight to the last step ("you are ready"), whose press completes it.
    void start_past_welcome(uint64_t seed = 1) {
        start(seed);
        tap({540, 1200});
        seconds(0.3f);
        TutorialPanel& tutorial = *TutorialPanel::instance;
        while (tutorial.tutorialState + 1 < tutorial.object().child_count()) tutorial.ChangeTutorialState();
        frames(1);
        tap({540, 1200});
        seconds(0.5f);
    }
    // Quits the way a player closes the game: the quit event, then the runtime goes.
    void quit() {
        rt->queue_quit();
        rt->step_frame();
        rt.reset();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->step_frame();
    }
    void seconds(float s) { rt->step_seconds(s); }

    void down(tl::Vec2 p) {
        rt->input().feed_pointer_down(p);
        rt->step_frame();
    }
    void move(tl::Vec2 p) {
        rt->input().feed_pointer_move(p);
        rt->step_frame();
    }
    void up() {
        rt->input().feed_pointer_up();
        rt->step_frame();
    }
    void tap(tl::Vec2 p) {
        down(p);
        up();
    }
    // Down at a, an even move to b over the given seconds, up.
    void drag(tl::Vec2 a, tl::Vec2 b, float secs) {
        down(a);
        const int steps = std::max(1, static_cast<int>(secs * 60));
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (static_cast<float>(i) / steps));
        up();
    }

    tl::Object* find(const std::string& path) { return rt->engine().find_path(path); }
    // An object's on-screen centre in top-left pixels.
    tl::Vec2 centre(const tl::Object& o) {
        const tl::Rect r = o.rect()->world_rect();
        return {r.x + r.w * 0.5f, rt->screen_size().y - (r.y + r.h * 0.5f)};
    }
    tl::Vec2 centre(const std::string& path) {
        tl::Object* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? centre(*o) : tl::Vec2(0);
    }
    std::filesystem::path file(const std::string& name) const { return dir / name; }
};
