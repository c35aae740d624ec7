#pragma once
// The choices that hang on the OpenGL driver and the window system, made in one place:
// how many threads the software renderer shades on, what a swap leaves in a window's back
// buffer, and how a frame that changed in part reaches the window. A window's context
// reads the facts once when it is made and keeps the policy they give (see GlContext);
// another platform (a browser) brings its own facts, or its own policy.
#include <cstdint>
#include <string>

namespace tl {

// What the machine tells about a drawing surface.
struct DriverFacts {
    std::string video;             // the window system's driver as SDL names it ("x11", "wayland", ...)
    std::string renderer;          // GL_RENDERER ("llvmpipe (LLVM 15.0.6, 256 bits)", ...)
    bool window = false;           // a window the player sees, not an offscreen surface
    bool buffer_age = false;       // the driver counts the back buffer's age (GLX_EXT_buffer_age)
    bool copy_sub_buffer = false;  // it copies part of the back buffer to the window (GLX_MESA_copy_sub_buffer)
};

// What a swap leaves in the back buffer.
enum class BackBuffer : uint8_t {
    Unknown,  // undefined pixels: every frame is drawn whole
    Kept,     // the picture as it was: the software renderer's swap copies it to the window
    Counted,  // the driver tells after each swap how many swaps ago it was drawn
};

// How a frame drawn again only in part reaches the window.
enum class PartialPresent : uint8_t {
    None,      // never: the back buffer's pixels are unknown, every frame is drawn whole
    Swap,      // the part is drawn over the picture in the back buffer, which is swapped
    CopyPart,  // the same, and only the part is copied to the window
};

struct DriverPolicy {
    BackBuffer back_buffer = BackBuffer::Unknown;
    PartialPresent partial = PartialPresent::None;
    // A frame drawn whole may go straight into the window's own buffer (it has a depth
    // buffer) when it fills it, with no copy from the renderer's framebuffer: where every
    // full-screen pass costs (a software rasteriser behind a compositor), that copy is
    // one of a handful.
    bool whole_on_screen = false;

    static DriverPolicy choose(const DriverFacts& facts);
    bool operator==(const DriverPolicy&) const = default;
};

// The software renderer's threads for a window of `window_pixels` (0: an offscreen
// surface) on a machine of `cores` (0: unknown). Beyond a few threads, switching among
// them costs more CPU than the game's small frames give them to share; a window of up to
// 1.2 million pixels (the default one) shades on the game's own thread (0), its frames
// taking a few milliseconds while waking threads for each would cost more.
int render_threads(unsigned cores, long window_pixels);
// Asks the software renderer for those threads, unless the player set LP_NUM_THREADS.
// It reads the number when it makes its first screen: this must come before the first
// context of the run.
void ask_for_render_threads(long window_pixels);

}  // namespace tl
