#pragma once
// The renderer: draws one frame of the logical screen into a framebuffer of its own (or,
// where the window's policy allows, a frame drawn whole straight into the window), in
// this order: clear, every registered 3D pass (ascending order, then registration order),
// then every UI canvas on top (canvas sort order, then hierarchy order), then the
// immediate-mode overlay. The frame is then read back into a PNG (screenshots) or shown
// letterboxed on the player's window.
//
// The GL context comes from the window backend, or is made offscreen the first time a
// picture is asked for; headless runs that take no screenshot never make one.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/rect_transform.h"
#include "platform/core/service.h"
#include "platform/gpu/context.h"
#include "platform/gpu/gl.h"
#include "platform/ui/mesh.h"

namespace tl {

class Ui;
class UiRenderer;

// Where a pass draws: the bound framebuffer and its size in pixels. Screenshots draw at
// the logical screen's size; a window smaller than that gets a frame of its own size, so
// `scale` (target pixels per logical pixel) may be below 1. UI world units stay logical
// pixels, origin at the lower left.
struct RenderTarget {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    float scale = 1;
};

class Renderer : public Service {
public:
    // Draws the 3D passes, then `ui` (if any), on a logical screen of width × height; what
    // changed between pictures, `engine`'s Redraw says.
    Renderer(Engine& engine, Ui* ui, int width, int height);
    ~Renderer() override;

    using PassId = int;
    // A pass draws into the current target; the target is bound, the viewport covers it,
    // colour and depth were cleared before the first pass, depth test and blending are off.
    // A pass leaves the GL state as it wants; the UI sets its own afterwards. `active`
    // tells whether the pass draws anything now (no camera: nothing); a pass without one
    // always draws. While a pass draws, a change of the 3D view (Redraw::view3d) or of the
    // UI draws the window whole.
    PassId add_pass(int order, std::function<void(const RenderTarget&)> draw, std::function<bool()> active = nullptr);
    void remove_pass(PassId id);

    Color clear_color = Color::rgb(0x1E6B34);

    // The window backend hands over the context of the player's window.
    void use_window_context(std::unique_ptr<GlContext> context);
    // A current context, made offscreen when there is none yet. False (logged once) when
    // the machine cannot draw.
    bool ensure_context();
    GlContext* context() const { return context_.get(); }

    // Draws the current frame, its UI mesh built whole, into the renderer's framebuffer at
    // `scale` of the logical size (1: full size); false without a context. With `damage`
    // (logical pixels, lower-left origin) only that part is drawn again over the last frame.
    bool render(float scale = 1, const Rect* damage = nullptr);
    // Draws the current frame at logical size into a PNG (top row first).
    bool screenshot(const std::filesystem::path& path);
    // The same picture as pixels (RGBA, top row first, width() × height()), for a caller
    // that looks at it rather than keeping it. False without a context.
    bool capture(std::vector<unsigned char>& pixels);

    // What the next picture on a window of `drawable` pixels needs, from what changed since
    // the last one was planned (the engine's Redraw, whose marks it takes): nothing, the
    // whole frame, or only `area` (logical pixels, lower-left origin). The window's size,
    // or a pass that starts or stops drawing, draws it whole.
    struct Plan {
        bool draw = false;
        bool whole = false;
        Rect area;
    };
    Plan plan(int drawable_width, int drawable_height);
    // Plans the frame and, when it needs drawing, draws it at the window's scale (only its
    // area when the renderer's framebuffer holds the picture shown) and shows it with
    // bars: a frame in which nothing said it changed costs next to nothing. True when a
    // new picture was shown.
    bool present();
    // The window's picture must be drawn afresh (it was uncovered or resized).
    void invalidate() { shown_valid_ = false; }
    // What the last present() did.
    struct Presented {
        bool drawn = false;     // a new picture went to the window
        bool part = false;      // only `area` was drawn again, over the last frame
        bool in_place = false;  // and only that part was copied to the window's back buffer
        Rect area;              // logical pixels, lower-left origin
    };
    const Presented& last_present() const { return presented_; }

    int width() const { return width_; }
    int height() const { return height_; }
    // Where a logical screen of `logical` size sits, scaled to fit and centred, on a
    // drawable of `drawable` pixels (letterbox or pillarbox). Lower-left origin.
    static Rect fit_rect(Vec2 logical, Vec2 drawable);

private:
    bool draw_frame(float scale, const Rect* damage, bool fresh_ui);
    bool draw_into(const RenderTarget& target, const Rect* damage, bool fresh_ui);
    bool passes_draw() const;
    struct Pass {
        PassId id;
        int order;
        std::function<void(const RenderTarget&)> draw;
        std::function<bool()> active;
    };
    Engine& engine_;
    Ui* ui_system_;
    int width_, height_;
    std::vector<Pass> passes_;
    PassId next_pass_ = 1;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<gl::Framebuffer> frame_;
    std::unique_ptr<UiRenderer> ui_;
    bool context_failed_ = false;
    // What the last planned picture was drawn with, to tell what the next one needs.
    bool shown_valid_ = false;
    int shown_w_ = 0, shown_h_ = 0;
    bool shown_passes_ = false;  // a pass drew into it
    bool frame_holds_shown_ = false;  // the framebuffer holds the picture on the window
    UiMesh part_;  // the shapes a partial redraw draws
    Presented presented_;
};

}  // namespace tl
