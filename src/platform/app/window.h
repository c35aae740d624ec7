#pragma once
// The game's window: the logical screen drawn with OpenGL 3.3 (vsync on) and shown
// scaled to fit, letterboxed or pillarboxed; resizable. F11 toggles fullscreen, F12
// saves a screenshot of the logical screen into the data folder, and with --record the
// player's input is written as a script when the window closes.
#include <memory>

#include "platform/app/record.h"
#include "platform/app/window_loop.h"

namespace tl {

class GameWindow : public SdlWindow {
public:
    // Throws std::runtime_error when no window or no OpenGL 3.3 context can be had.
    GameWindow(Runtime& runtime, const WindowOptions& options);
    ~GameWindow() override;

    float begin_frame(Runtime& runtime) override;
    void end_frame(Runtime& runtime) override;

protected:
    void handle_event(Runtime& runtime, const SDL_Event& event) override;
    bool picture_changed(Runtime& runtime) override;

private:
    void save_screenshot(Runtime& runtime);

    Runtime& runtime_;
    std::unique_ptr<InputRecorder> recorder_;
    float frame_ = 0;
    bool presented_ = false;  // this frame showed a new picture
    bool minimized_ = false;
    // A resize or an expose is drawn whole for a few frames: the first frame after a
    // resize may still draw into the back buffer of the old size (the driver resizes it
    // as it presents), and a later part-only frame would keep the picture clipped.
    static constexpr int kWholeFramesAfterResize = 3;
    int whole_frames_ = 0;
};

}  // namespace tl
