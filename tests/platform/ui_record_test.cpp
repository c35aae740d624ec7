// Recording the player's input in the window, and replaying it headless from the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/app/record.h"
#include "platform/app/runtime.h"
#include "platform/app/script.h"

using namespace tl;

namespace {

// What the game saw: the frame's game time (in whole 60ths) and the pointer or key.
struct Watcher : ComponentT<Watcher> {
    std::vector<std::string>* seen = nullptr;
    void update() override {
        const Input& in = *object().engine().find_system<Input>();
        const long long t = std::llround(object().engine().time().unscaled_time * 60);
        const Vec2 p = in.to_top_left(in.pointer_position());
        const std::string at = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
        if (in.pointer_down()) seen->push_back(std::to_string(t) + " down " + at);
        else if (in.pointer_held()) seen->push_back(std::to_string(t) + " held " + at);
        if (in.pointer_up()) seen->push_back(std::to_string(t) + " up " + at);
        if (in.key_down(Key::A)) seen->push_back(std::to_string(t) + " key A");
    }
    void on_app_pause(bool p) override {
        seen->push_back(std::to_string(std::llround(object().engine().time().unscaled_time * 60)) + (p ? " pause" : " resume"));
    }
};

std::unique_ptr<Runtime> watched(std::vector<std::string>& seen) {
    auto rt = std::make_unique<Runtime>(RuntimeOptions{});
    rt->engine().register_scene(0, "S", [&seen](Engine& e, Scene&) { e.create_object("W").add_component<Watcher>().seen = &seen; });
    rt->engine().load_scene_now(0);
    return rt;
}

}  // namespace

TEST(InputRecording, AReplayShowsTheGameTheSameInputAtTheSameTimes) {
    std::vector<std::string> live, replayed;
    auto rt = watched(live);
    InputRecorder recorder("unused.txt");
    // A window at 60 frames a second with a few slow frames: idle, a press, a drag in
    // steps, a key, a pause, a release.
    auto frame = [&](float dt) {
        rt->step_frame(dt);
        recorder.end_frame(rt->input(), dt);
    };
    for (int i = 0; i < 30; ++i) frame(1 / 60.0f);
    rt->input().feed_pointer_down({100, 200});
    frame(1 / 60.0f);
    for (int i = 1; i <= 5; ++i) {
        rt->input().feed_pointer_move({100.0f + 40 * i, 200.0f + 10 * i});
        frame(i == 3 ? 3 / 60.0f : 1 / 60.0f);
    }
    frame(1 / 60.0f);
    rt->input().feed_key(Key::A);
    frame(1 / 60.0f);
    rt->queue_pause(true);
    recorder.note_event("pause");
    frame(1 / 60.0f);
    for (int i = 0; i < 10; ++i) frame(1 / 60.0f);
    rt->input().feed_pointer_up();
    frame(1 / 60.0f);
    frame(1 / 60.0f);

    const Script script = parse_script(recorder.text(), "recorded.txt");
    auto headless = watched(replayed);
    ScriptPlayer player(script, *headless);
    while (!headless->quit_requested()) {
        player.before_frame(Time::kFixedStep);
        headless->step_frame(Time::kFixedStep);
    }
    // Presses, releases, keys and pauses land on the same frames of game time.
    EXPECT_EQ(replayed.front(), live.front());
    std::vector<std::string> live_events, replay_events;
    for (const auto& s : live)
        if (s.find("held") == std::string::npos) live_events.push_back(s);
    for (const auto& s : replayed)
        if (s.find("held") == std::string::npos) replay_events.push_back(s);
    EXPECT_EQ(replay_events, live_events) << recorder.text();
    // The last position held before the release is the drag's end.
    EXPECT_NE(std::find(replayed.begin(), replayed.end(), live[live.size() - 2]), replayed.end()) << recorder.text();
}
