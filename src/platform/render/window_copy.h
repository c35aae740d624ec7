#pragma once
// Showing part of a frame: a window whose back buffer holds the whole new picture copies
// only the rectangle that changed to the screen, instead of swapping the whole buffer.

namespace tl {

// Copies a rectangle (window pixels, lower-left origin) of the current window's back
// buffer to the window, leaving the back buffer as it is (X11's copy-sub-buffer). False
// where the driver cannot; the caller then swaps.
bool copy_to_window(int x, int y, int width, int height);

}  // namespace tl
