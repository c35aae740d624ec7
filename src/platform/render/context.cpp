#include "platform/render/context.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "platform/render/gl.h"

// Last: the X11 headers define names (None, Bool, Status) that others use.
#include <epoxy/glx.h>

namespace tl {

namespace {
unsigned g_next_serial = 1;

// The software renderer shades on as many threads as it is told to when its first screen
// is made (every core, untold). The game's frames are small; beyond a few threads the
// switching among them costs more CPU than the shading they share, so the game sets its
// own default unless the player has set one: four (or fewer on a smaller machine), and
// none (the game's own thread shades) for a window of up to 1.2 million pixels, whose
// frames take a few milliseconds while waking threads for each would cost more.
constexpr unsigned kRenderThreads = 4;
constexpr long kOneThreadPixels = 1'200'000;

void default_render_threads(long pixels) {
    const unsigned cores = std::thread::hardware_concurrency();
    unsigned threads = cores == 0 ? kRenderThreads : std::min(cores, kRenderThreads);
    if (pixels > 0 && pixels <= kOneThreadPixels) threads = 0;
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

// SDL unloads the GL driver with the last GL window and stops video with its last user.
// The first context takes a hold on both that it never gives back: the driver (and its
// one-time allocations) stays loaded for the run, and later contexts find it ready.
// `pixels`: the window's, or 0 offscreen.
void hold_video_and_driver(long pixels = 0) {
    default_render_threads(pixels);
    static bool held = false;
    if (held) return;
    held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
}

void request_core_profile() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

bool has_core_33() {
    return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
}
}  // namespace

GlContext::~GlContext() {
    gl::detail::context_destroyed(serial_);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (owns_window_ && window_) SDL_DestroyWindow(window_);

}

void GlContext::prepare_window(int width, int height) {
    hold_video_and_driver(static_cast<long>(width) * height);
    request_core_profile();
}

std::unique_ptr<GlContext> GlContext::for_window(SDL_Window* window, std::string& error) {
    hold_video_and_driver();
    request_core_profile();
    std::unique_ptr<GlContext> ctx(new GlContext());
    ctx->window_ = window;
    ctx->context_ = SDL_GL_CreateContext(window);
    if (!ctx->context_) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    ctx->serial_ = g_next_serial++;
    ctx->make_current();
    if (!has_core_33()) {
        error = "the OpenGL driver offers less than version 3.3";
        return nullptr;
    }
    // Adaptive vsync first, plain vsync if the driver has no adaptive mode.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return ctx;
}

std::unique_ptr<GlContext> GlContext::offscreen(std::string& error) {
    std::unique_ptr<GlContext> ctx(new GlContext());
    default_render_threads(0);
    // SDL video stays up once started: it holds the loaded driver.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Headless drawing never needs a display.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot start SDL video for offscreen drawing: ") + SDL_GetError();
            return nullptr;
        }
    }
    hold_video_and_driver();
    request_core_profile();
    ctx->window_ = SDL_CreateWindow("touchline", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!ctx->window_) {
        error = std::string("cannot open an offscreen drawing surface: ") + SDL_GetError();
        return nullptr;
    }
    ctx->owns_window_ = true;
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) {
        error = std::string("cannot create an offscreen OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    ctx->serial_ = g_next_serial++;
    ctx->make_current();
    if (!has_core_33()) {
        error = "the OpenGL driver offers less than version 3.3";
        return nullptr;
    }
    return ctx;
}

bool GlContext::on_screen() const { return window_ && !owns_window_; }

void GlContext::make_current() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    gl::set_current_context_serial(serial_);
}

void GlContext::swap() {
    SDL_GL_SwapWindow(window_);
    swapped_ = true;
}

int GlContext::back_buffer_age() const {
    if (!window_ || owns_window_) return 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return 0;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return 0;
    // Asked once: whether the driver counts the age, or is the software renderer, whose
    // swap copies the back buffer to the window and leaves it as it was (its GLX says
    // "undefined" and counts no age, but that is how it swaps).
    enum Known { kUnasked, kNothing, kCounted, kKept };
    static Known known = kUnasked;
    if (known == kUnasked) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string_view name = renderer ? renderer : "";
        known = epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_EXT_buffer_age") ? kCounted
                : name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos
                    ? kKept
                    : kNothing;
    }
    if (known == kKept) return swapped_ ? 1 : 0;
    if (known != kCounted) return 0;
    unsigned age = 0;
    glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
    return static_cast<int>(age);
}

void GlContext::drawable_size(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

}  // namespace tl
