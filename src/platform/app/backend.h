#pragma once
// Where frames come from and where they go: a window, or nothing at all in headless runs.
// The app's loop asks the backend for each frame's input and length, runs the frame, and
// hands it back to be shown.
namespace tl {

class Runtime;

class Backend {
public:
    virtual ~Backend() = default;
    // Takes what happened since the last frame into the runtime (pointer, keys, pause,
    // focus, quit) and returns the coming frame's length in unscaled seconds.
    virtual float begin_frame(Runtime& runtime) = 0;
    // Shows the frame that has just run.
    virtual void end_frame(Runtime& /*runtime*/) {}
};

}  // namespace tl
