#pragma once
// The runtime: one engine and its services, and the frame that ties them together.
// Windowed and headless runs, and every test that drives the game, step frames here.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/service.h"

namespace tl {

struct RuntimeOptions {
    bool headless = true;
    uint64_t seed = 1;
    int width = 1080;  // the logical screen, in pixels
    int height = 1920;
    std::filesystem::path data_dir;   // where the game's files live; empty: nothing is saved
    std::function<bool(const std::string&)> save_set;  // the names of a save's files (SaveStore)
    bool background_saves = false;    // saves are written by a writer thread (the game's runs)
    std::filesystem::path asset_dir;  // generated pictures, sounds and data assets
    bool verbose = false;             // let the system libraries' start-up messages through
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine() { return engine_; }
    Input& input() { return *input_; }
    const RuntimeOptions& options() const { return options_; }
    Vec2 screen_size() const { return {static_cast<float>(options_.width), static_cast<float>(options_.height)}; }

    template <class T>
    T& get() {
        return service<T>();
    }
    // Every service, in the order their hooks run (dump-state asks each for its part).
    const std::vector<std::unique_ptr<Service>>& services() const { return services_; }

    // Application events for the next frame, as a phone would send them.
    void queue_pause(bool paused);
    void queue_focus(bool focused);
    void queue_quit();
    bool quit_requested() const { return quit_sent_; }

    // Draws the current frame to a PNG (the renderer's). False when it fails.
    std::function<bool(const std::filesystem::path&)> screenshot;
    // The game's part of a dump-state file (game state, records, preferences).
    std::function<void(nlohmann::json&)> dump_game_state;

    // What the services need of the coming frames (see Rest), after a frame has run.
    Rest rest() const;

    // One frame of unscaled_dt real seconds (headless runs use exactly 1/60).
    void step_frame(float unscaled_dt = Time::kFixedStep);
    // Frames until at least `seconds` of unscaled time have passed (whole frames).
    void step_seconds(float seconds, float frame = Time::kFixedStep);

private:
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        engine_.add_system(&ref);
        services_.push_back(std::move(s));
        return ref;
    }

    RuntimeOptions options_;
    Engine engine_;
    std::vector<std::unique_ptr<Service>> services_;
    Input* input_ = nullptr;
    enum class AppEvent { Pause, Resume, Blur, Focus, Quit };
    std::vector<AppEvent> app_events_;
    bool quit_sent_ = false;
};

}  // namespace tl
