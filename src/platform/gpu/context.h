#pragma once
// An OpenGL 3.3 core context: on a window the player sees, or offscreen for headless runs
// (a hidden window of SDL's "offscreen" driver, EGL on the software renderer, so no
// display is needed). The drawing itself always goes into framebuffer objects. In the
// browser build it is a WebGL 2 context on the page's canvas (context_web.cpp).
#include <memory>
#include <string>

#include "platform/gpu/driver.h"
#include "platform/gpu/gl.h"

struct SDL_Window;

namespace tl {

class GlContext {
public:
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Before the player's window (of width × height) is made (with SDL_WINDOW_OPENGL):
    // starts SDL video and asks for the pixel format and version the engine draws with.
    static void prepare_window(int width, int height);
    // A context on the player's window (the caller keeps the window). Vsync is asked
    // for. Null, with `error`, when the driver refuses.
    static std::unique_ptr<GlContext> for_window(SDL_Window* window, std::string& error);
    // A context with no visible window. Headless runs prefer SDL's offscreen driver unless
    // SDL_VIDEODRIVER names another one.
    static std::unique_ptr<GlContext> offscreen(std::string& error);

#ifdef __EMSCRIPTEN__
    // The page's canvas (a CSS selector), which every run in the browser draws on. Null,
    // with `error`, when the browser offers no WebGL 2.
    static std::unique_ptr<GlContext> for_canvas(const char* selector, std::string& error);
#endif

    // Whether it draws on what the player sees (a window, the page's canvas).
    bool on_screen() const;
    void make_current();
    SDL_Window* window() const { return window_; }
    // How this window shows its frames, chosen from the driver's facts when the context
    // was made (offscreen: nothing partial).
    const DriverPolicy& policy() const { return policy_; }
    // Whether the back buffer still holds the picture on the window, so that a frame
    // changed in part may be drawn over it. False before the first present.
    bool holds_shown() const;
    // Shows the back buffer (window contexts only): the whole of it, or only `part`
    // (window pixels, lower-left origin) when the policy copies parts and the rest of the
    // back buffer is as shown.
    struct Part {
        int x = 0, y = 0, width = 0, height = 0;
    };
    void present(const Part* part = nullptr);
    // The window's drawable size in pixels.
    void drawable_size(int& width, int& height) const;
    // What GL objects made in this context keep, to be deleted only while it lives.
    gl::Tie tie() const { return {life_, context_}; }
    const void* handle() const { return context_; }
    // The context is found from its window (SDL's window data) under this name.
    static constexpr const char* kWindowKey = "touchline.gl";

private:
    GlContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext (in the browser, the WebGL context's handle)
    bool swapped_ = false;     // shown at least once
    bool owns_window_ = false;
    DriverPolicy policy_;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

}  // namespace tl
