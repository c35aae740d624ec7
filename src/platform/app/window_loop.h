#pragma once
// The game in a desktop window: SDL mouse, touch, key and window events become the
// runtime's input and lifecycle events, and frames run on real time. This plain window
// draws nothing; a window that draws derives from it (handle_event for its own keys,
// end_frame to present) and open_window hands it out.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include <SDL.h>

#include "platform/app/backend.h"
#include "platform/core/math.h"
#include "platform/core/service.h"

namespace tl {

struct WindowOptions {
    int width = 540;  // window pixels
    int height = 960;
    std::optional<std::filesystem::path> record;  // write the player's input as a script
    bool verbose = false;  // let the display libraries' start-up messages through
};

// Whether a window can be shown here: SDL finds a display. Without one SDL would fall
// back to drivers that draw nowhere; those count only when SDL_VIDEODRIVER names them.
// When it finds one, SDL's video stays started for the window.
bool display_available(bool verbose);

// The logical screen scaled to fit the window, centred, with bars on the spare sides.
struct Letterbox {
    float scale = 1;
    Vec2 offset{0, 0};  // window pixels from the window's top-left to the screen's

    static Letterbox fit(Vec2 screen, Vec2 window);
    // Window pixels (top-left origin) to logical screen pixels (top-left origin).
    Vec2 to_screen(Vec2 window) const { return (window - offset) / scale; }
};

class SdlWindow : public Backend {
public:
    // Opens the window; throws std::runtime_error with SDL's reason when it cannot.
    explicit SdlWindow(const WindowOptions& options, uint32_t window_flags = 0);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Waits first when the last frame asked for rest (see rest_after_frame).
    float begin_frame(Runtime& runtime) override;
    // Keeps to about 60 frames a second, as a display's refresh would, and decides how
    // long the window may sleep before the next frame.
    void end_frame(Runtime& runtime) override;

    // The window sleeps (until an event, or until timed work is due) once the picture
    // stands still and nothing runs that changes it; endless animations count as still
    // after this many frames without a change to the picture.
    static constexpr int kStillFrames = 30;
    // An upper bound to any sleep, in case something moves that no service reports.
    static constexpr double kLongestSleep = 0.5;
    // How long the window would sleep after a frame: `changed` tells whether the frame
    // showed a new picture, `still_frames` counts the unchanged frames before it. A new
    // picture is followed by another frame, unless `on_time` (the frame ran when a sleep
    // for due work ran out, no event came) and no loop runs: then the change was that due
    // work (a stepped fade's next shade), and the window sleeps until the next is due.
    static double rest_after_frame(const Rest& rest, bool changed, int still_frames, bool on_time = false);

protected:
    // Whether the frame just run showed a new picture (a plain window draws nothing).
    virtual bool picture_changed(Runtime& /*runtime*/) { return false; }
    SDL_Window* window() const { return window_; }
    Letterbox view(const Runtime& runtime) const;
    virtual void handle_event(Runtime& runtime, const SDL_Event& event);

private:
    void pointer(Runtime& runtime, Uint32 type, Vec2 window_pixels);

    SDL_Window* window_ = nullptr;
    Uint64 last_frame_ = 0;
    double sleep_ = 0;  // seconds the next begin_frame may wait for an event
    std::optional<SDL_Event> pending_;  // the event that ended a sleep, for the frame after
    int still_frames_ = 0;
    bool on_time_ = false;  // this frame ran when a sleep ran out, with no event
    bool due_next_ = false;  // the next frame runs at once for timed work due in it
    bool minimized_ = false;
    bool quit_sent_ = false;
    std::optional<SDL_FingerID> finger_;  // the touch that acts as the pointer
};

// The game's window.
std::unique_ptr<Backend> open_window(Runtime& runtime, const WindowOptions& options);

}  // namespace tl
