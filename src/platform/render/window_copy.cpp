#include "platform/render/window_copy.h"

#include <SDL.h>

#include <string_view>

// Last: the X11 headers define names (None, Bool, Status) that others use.
#include <epoxy/glx.h>

namespace tl {

bool copy_to_window(int x, int y, int width, int height) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return false;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return false;
    // Asked once: the game has one window on one display.
    static const bool can = epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
    if (!can) return false;
    glXCopySubBufferMESA(display, drawable, x, y, width, height);
    return true;
}

}  // namespace tl
