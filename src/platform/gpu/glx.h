#pragma once
// Everything the engine asks of X11's GLX, in one place: what the driver offers the
// current context's window, how old its back buffer is, and copying part of that buffer
// to the window. Off X11 these tell nothing and do nothing.

namespace tl {

struct DriverFacts;

// Fills in what GLX tells of the current context's window (buffer age, part copies).
void read_glx_facts(DriverFacts& facts);
// How many swaps ago the current window's back buffer was drawn; 0 when unknown.
int glx_back_buffer_age();
// Copies a rectangle (window pixels, lower-left origin) of the current window's back
// buffer to the window, leaving the back buffer as it is. False when GLX cannot.
bool glx_copy_sub_buffer(int x, int y, int width, int height);

}  // namespace tl
