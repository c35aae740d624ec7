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
#include "platform/app/frame_pace.h"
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

// It sleeps as FramePace says.
class SdlWindow : public Backend, public FramePace {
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
