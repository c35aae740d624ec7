/*
 * Builds the engine with its services and runs frames through both. The services are registered
 * with the engine by raw pointer and owned by services_, whose order each pass of hooks follows.
 * Application events wait in app_events_ until the next step_frame, which delivers them after the
 * frame_begin hooks and before starts and updates. rest() gathers from that queue and from the
 * services what the coming frames need.
 */
#include "platform/app/runtime.h"

#include <cmath>

#include "platform/anim/animation_system.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/io/analytics_client.h"
#include "platform/io/data_folder.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/save_store.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/render/scene3d.h"
#include "platform/tween/tweens.h"
#include "platform/ui/pointer_router.h"
#include "platform/ui/ui_system.h"

namespace tl {

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    engine_.random().set_seed(options_.seed);
    // Services, in the order their hooks run within each phase of a frame.
    input_ = &add<Input>(screen_size());
    Resources& resources = add<Resources>(options_.asset_dir.empty() ? default_asset_dir() : options_.asset_dir);
    if (options_.verbose) log("Pictures and sounds: " + resources.asset_dir().string());
    add<Tweens>();
    add<DataFolder>(options_.data_dir);
    SaveStore& saves = add<SaveStore>(options_.data_dir, options_.background_saves, options_.save_set);
    // Prefs takes the store's address and the store is handed Prefs in return, so the store is
    // built first and the link back is set afterwards.
    saves.set_prefs(&add<Prefs>(options_.data_dir, &saves));
    add<AnalyticsClient>(options_.data_dir, options_.headless);
    AnimationSystem& animation = add<AnimationSystem>();
    add<Physics>();
    add<Audio>(resources, options_.headless, options_.verbose);
    Ui& ui = add<Ui>(engine_);
    add<PointerRouter>(engine_);
    Renderer& renderer = add<Renderer>(engine_, &ui, options_.width, options_.height);
    add<Scene3D>(engine_, animation, renderer);
    screenshot = [&renderer](const std::filesystem::path& path) { return renderer.screenshot(path); };
}

Runtime::~Runtime() {
    screenshot = nullptr;
    // The engine holds raw pointers to the services, and services_ is destroyed before engine_,
    // being declared after it, so the pointers are withdrawn first.
    for (auto& s : services_) engine_.remove_system(s.get());
}

void Runtime::queue_pause(bool paused) { app_events_.push_back(paused ? AppEvent::Pause : AppEvent::Resume); }
void Runtime::queue_focus(bool focused) { app_events_.push_back(focused ? AppEvent::Focus : AppEvent::Blur); }
void Runtime::queue_quit() { app_events_.push_back(AppEvent::Quit); }

void Runtime::step_frame(float unscaled_dt) {
    engine_.begin_frame(unscaled_dt);
    for (auto& s : services_) s->frame_begin();

    std::vector<AppEvent> events;
    // Emptying the queue first means an event queued by a handler below waits for the next frame
    // and cannot upset this loop.
    events.swap(app_events_);
    for (AppEvent e : events) {
        switch (e) {
            case AppEvent::Pause: engine_.send_app_pause(true); break;
            case AppEvent::Resume: engine_.send_app_pause(false); break;
            case AppEvent::Blur: engine_.send_app_focus(false); break;
            case AppEvent::Focus: engine_.send_app_focus(true); break;
            case AppEvent::Quit:
                // Only the first quit is sent and saved for; later ones do nothing.
                if (!quit_sent_) {
                    engine_.send_app_quit();
                    // Preferences changed where no scene saved them (a screen without records).
                    engine_.find_system<SaveStore>()->save_if_prefs_changed();
                }
                quit_sent_ = true;
                break;
        }
    }

    engine_.run_starts();
    for (auto& s : services_) s->fixed_update();
    for (auto& s : services_) s->pre_update();
    engine_.run_updates();
    for (auto& s : services_) s->post_update();
    for (auto& s : services_) s->animate();
    engine_.run_late_updates();
    for (auto& s : services_) s->frame_end();
    engine_.end_frame();
}

Rest Runtime::rest() const {
    Rest r;
    // A queued event is delivered only by a frame, so it counts as work.
    if (!app_events_.empty()) r.busy = true;
    for (const auto& s : services_) s->rest(r);
    return r;
}

void Runtime::step_seconds(float seconds, float frame) {
    // The small allowance keeps float error from adding a frame: a quotient of 60.00001 gives 60,
    // not 61. Zero seconds run none.
    const int frames = static_cast<int>(std::ceil(seconds / frame - 1e-4f));
    for (int i = 0; i < frames; ++i) step_frame(frame);
}

}  // namespace tl
