/*
 * Makes OpenGL 3.3 contexts through SDL, on a caller's window or on a hidden one of its own, and
 * shows finished frames. Both ways keep one order: video is started before the attributes are set,
 * those before the context is created, and the context is made current before its version is read.
 * Only the window path gathers driver facts and chooses a policy, which present and holds_shown
 * then follow. A failed attempt is cleaned up by the destructor, which copes with a missing
 * context or window.
 */
#include "platform/gpu/context.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/gpu/gl.h"
#include "platform/gpu/glx.h"

namespace tl {

namespace {
// SDL unloads the GL driver with the last GL window and stops video with its last user.
// Every context takes a hold on both that it never gives back (SDL counts them): the
// driver (and its one-time allocations) stays loaded for the run, and later contexts
// find it ready. `pixels`: the window's, or 0 offscreen.
void hold_video_and_driver(long pixels = 0) {
    ask_for_render_threads(pixels);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
}

// SDL applies these to windows and contexts made afterwards, and needs video started before it
// accepts them.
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
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 reads as 33. It
    // asks the current context.
    return epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
}
}  // namespace

GlContext::~GlContext() {
    life_.reset();
    // The window may outlive this object, so its pointer here must not stay behind; an entry set
    // by another context is left alone.
    if (window_ && SDL_GetWindowData(window_, kWindowKey) == this) SDL_SetWindowData(window_, kWindowKey, nullptr);
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (owns_window_ && window_) SDL_DestroyWindow(window_);

}

void GlContext::prepare_window(int width, int height) {
    hold_video_and_driver(static_cast<long>(width) * height);
    request_core_profile();
}

// The window stays the caller's: owns_window_ remains false, so an early return deletes the
// context but not the window.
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
    SDL_SetWindowData(window, kWindowKey, ctx.get());
    ctx->make_current();
    if (!has_core_33()) {
        error = "the OpenGL driver offers less than version 3.3";
        return nullptr;
    }
    // Adaptive vsync first, plain vsync if the driver has no adaptive mode.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    DriverFacts facts;
    facts.window = true;
    // Both strings can come back null, which std::string must not be given.
    facts.video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    facts.renderer = renderer ? renderer : "";
    read_glx_facts(facts);
    ctx->policy_ = DriverPolicy::choose(facts);
    return ctx;
}

std::unique_ptr<GlContext> GlContext::offscreen(std::string& error) {
    std::unique_ptr<GlContext> ctx(new GlContext());
    ask_for_render_threads(0);
    // SDL video stays up once started: it holds the loaded driver.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Headless drawing never needs a display.
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Started here first so that a failure can be reported; hold_video_and_driver does not
        // pass one on.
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
    // Set before the context is tried, so that a failure there still destroys the hidden window.
    ctx->owns_window_ = true;
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) {
        error = std::string("cannot create an offscreen OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowData(ctx->window_, kWindowKey, ctx.get());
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
}

bool GlContext::holds_shown() const {
    switch (policy_.back_buffer) {
        case BackBuffer::Unknown: return false;
        case BackBuffer::Kept: return swapped_;
        // An age of 1 means the back buffer holds the frame shown last; 0 means its contents are
        // undefined, and 2 that they are one frame older.
        case BackBuffer::Counted: return swapped_ && glx_back_buffer_age() == 1;
    }
    return false;
}

void GlContext::present(const Part* part) {
    // A part is copied only under that policy; if the copy is refused, the whole buffer is swapped
    // instead. A copied part does not set swapped_, so holds_shown still waits for a first full
    // swap.
    if (part && policy_.partial == PartialPresent::CopyPart &&
        glx_copy_sub_buffer(part->x, part->y, part->width, part->height))
        return;
    SDL_GL_SwapWindow(window_);
    swapped_ = true;
}

void GlContext::drawable_size(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

}  // namespace tl
