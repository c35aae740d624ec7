#pragma once
// The game in a browser page (the WebAssembly build): the page's canvas shows the logical
// screen letterboxed at the device's pixel ratio; the first touch (or the mouse) is the
// pointer; a hidden page is a paused app. Frames run from the browser's animation frames
// and stop being asked for while the picture stands still, as the desktop window sleeps.
//
// A run with exact frames (--headless, what scripted runs use) steps 1/60 s a frame as
// fast as the page allows, takes no input from the page and keeps sound off, so that the
// same seed and script give the same files as on the desktop; it still shows its frames.
#include <exception>
#include <functional>
#include <memory>

#include "platform/app/backend.h"

namespace tl {

class Runtime;

// The page's canvas as the runtime's screen. Throws std::runtime_error when the browser
// offers no WebGL 2.
std::unique_ptr<Backend> open_page(Runtime& runtime, bool exact_frames);

// What the page's frames run: one frame, whether the game has quit, the shut-down (its
// exit code), and the report of an error that ends the run (its exit code).
struct PageRun {
    std::function<void()> frame;
    std::function<bool()> done;
    std::function<int()> finish;
    std::function<int(const std::exception&)> failed;
};

// Hands the frames to the page (the page opened by open_page) and returns at once; the
// run's exit code reaches the page's script when the game quits.
int run_in_page(PageRun run);

}  // namespace tl
