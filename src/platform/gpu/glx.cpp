/*
 * Each call looks up the display and drawable current on the calling thread and keeps nothing
 * between calls, so the window's context must be made current first.
 */
#include "platform/gpu/glx.h"

#include "platform/gpu/driver.h"

// Last: the X11 headers define names (None, Bool, Status) that others use.
#include <epoxy/glx.h>

namespace tl {

namespace {
// Both are needed: a context can be current without a drawable.
bool current(Display*& display, GLXDrawable& drawable) {
    display = glXGetCurrentDisplay();
    drawable = glXGetCurrentDrawable();
    return display && drawable;
}
}  // namespace

// Returning early leaves the facts as the caller set them, false by default.
void read_glx_facts(DriverFacts& facts) {
    if (facts.video != "x11") return;
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    if (!current(display, drawable)) return;
    facts.buffer_age = epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_EXT_buffer_age");
    facts.copy_sub_buffer = epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer");
}

int glx_back_buffer_age() {
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    if (!current(display, drawable)) return 0;
    // Stays 0, meaning unknown, if the query writes nothing.
    unsigned age = 0;
    glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
    return static_cast<int>(age);
}

// Needs the extension that read_glx_facts() reports as copy_sub_buffer; the result tells only
// whether a drawable was current.
bool glx_copy_sub_buffer(int x, int y, int width, int height) {
    Display* display = nullptr;
    GLXDrawable drawable = 0;
    if (!current(display, drawable)) return false;
    glXCopySubBufferMESA(display, drawable, x, y, width, height);
    return true;
}

}  // namespace tl
