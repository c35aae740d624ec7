#include "platform/app/window_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/app/runtime.h"
#include "platform/app/window.h"
#include "platform/core/log.h"
#include "platform/core/quiet_stderr.h"

namespace tl {

namespace {

// A long stall (a dragged window, a debugger) must not turn into one giant step.
constexpr float kMaxFrame = 0.1f;

Key key_from_sdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    switch (code) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        default: return Key::None;
    }
}

}  // namespace

bool display_available(bool verbose) {
    const QuietStderr quiet(!verbose);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool nowhere = (driver == "offscreen" || driver == "dummy") && !(asked && *asked);
    const bool found = !nowhere && SDL_GetNumVideoDisplays() > 0;
    // Video found stays up for the window that follows: starting it again would connect to
    // the display, open its input method and look for the desktop bus a second time
    // (some 60 ms of a start that is a few hundred).
    if (!found) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return found;
}

SdlWindow::SdlWindow(const WindowOptions& options, uint32_t window_flags) {
    const QuietStderr quiet(!options.verbose);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("cannot start video: ") + SDL_GetError());
    window_ = SDL_CreateWindow("Touchline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
                               window_flags | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + reason);
    }
}

SdlWindow::~SdlWindow() {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Letterbox SdlWindow::view(const Runtime& runtime) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);  // the units of mouse positions
    const RuntimeOptions& o = runtime.options();
    return Letterbox::fit({static_cast<float>(o.width), static_cast<float>(o.height)},
                          {static_cast<float>(w), static_cast<float>(h)});
}

float SdlWindow::begin_frame(Runtime& runtime) {
    SDL_Event event;
    const double slept_for = sleep_;
    const bool timed = std::exchange(due_next_, false);
    on_time_ = false;
    bool events = pending_.has_value();
    if (pending_) {
        handle_event(runtime, *pending_);
        pending_.reset();
    } else if (sleep_ > 0) {
        // Rounded up, so that a timer is due by the time the frame runs.
        const int ms = static_cast<int>(std::ceil(sleep_ * 1000.0));
        if (SDL_WaitEventTimeout(&event, ms)) {
            pending_ = event;
        } else {
            on_time_ = true;
        }
    }
    sleep_ = 0;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = last_frame_ == 0 ? Time::kFixedStep
                                      : static_cast<float>(static_cast<double>(now - last_frame_) /
                                                           static_cast<double>(SDL_GetPerformanceFrequency()));
    // Woken by an event after a while: that while first passes in a frame of its own, as
    // the frames with nothing in them would have, so that what the event starts does not
    // take the slept time as its first step.
    if (pending_ && dt > 1.5f * Time::kFixedStep) {
        last_frame_ = now;
        return std::clamp(dt, 0.0f, kMaxFrame + static_cast<float>(slept_for));
    }
    if (pending_) {
        handle_event(runtime, *pending_);
        pending_.reset();
    }
    while (SDL_PollEvent(&event)) {
        handle_event(runtime, event);
        events = true;
    }
    // Run at once for timed work due within it, with no event: as if woken on time.
    if (timed && !events) on_time_ = true;
    last_frame_ = now;
    // A sleep is real time that passes for the game (timers come due in it); only a stall
    // beyond it is cut short.
    return std::clamp(dt, 0.0f, kMaxFrame + static_cast<float>(slept_for));
}

void SdlWindow::end_frame(Runtime& runtime) {
    const bool changed = picture_changed(runtime);
    const Rest& rest_report = runtime.rest();
    sleep_ = pending_ ? 0 : rest_after_frame(rest_report, changed, still_frames_, on_time_);
    // Timed work less than a frame away and nothing else awake: the next frame runs for it.
    due_next_ = !pending_ && sleep_ == 0 && !rest_report.busy && !rest_report.looping &&
                !(changed && !on_time_) && rest_report.due < Time::kFixedStep;
    still_frames_ = changed ? 0 : still_frames_ + 1;
    if (sleep_ > 0 || pending_) return;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_frame_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double rest = Time::kFixedStep - spent;
    if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
}

void SdlWindow::pointer(Runtime& runtime, Uint32 type, Vec2 window_pixels) {
    const Vec2 p = view(runtime).to_screen(window_pixels);
    Input& input = runtime.input();
    if (type == SDL_MOUSEBUTTONDOWN || type == SDL_FINGERDOWN) {
        input.feed_pointer_down(p);
    } else if (type == SDL_MOUSEBUTTONUP || type == SDL_FINGERUP) {
        input.feed_pointer_up(p);
    } else {
        input.feed_pointer_move(p);
    }
}

void SdlWindow::handle_event(Runtime& runtime, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (!quit_sent_) runtime.queue_quit();
            quit_sent_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    runtime.queue_pause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // Also sent when a maximized window goes back; only a minimize pauses.
                    if (minimized_) runtime.queue_pause(false);
                    minimized_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: runtime.queue_focus(false); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.queue_focus(true); break;
                default: break;
            }
            break;
        // Touches arrive twice, as fingers and as made-up mouse events; the fingers count.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                pointer(runtime, event.type, {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                pointer(runtime, event.type, {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down is the pointer until it lifts; others are ignored.
            const SDL_FingerID id = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = id;
            if (finger_ != id) break;
            if (event.type == SDL_FINGERUP) finger_.reset();
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            pointer(runtime, event.type, {event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.repeat) break;
            if (const Key key = key_from_sdl(event.key.keysym.sym); key != Key::None) runtime.input().feed_key(key);
            break;
        default: break;
    }
}

std::unique_ptr<Backend> open_window(Runtime& runtime, const WindowOptions& options) {
    return std::make_unique<GameWindow>(runtime, options);
}

}  // namespace tl
