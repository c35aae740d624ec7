#include "platform/app/web_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app/frame_pace.h"
#include "platform/core/input.h"
#include "platform/app/runtime.h"
#include "platform/io/save_store.h"
#include "platform/render/renderer.h"

namespace tl {

namespace {

constexpr const char* kCanvas = "#canvas";
// A long stall (a page in the background) must not turn into one giant step.
constexpr float kMaxFrame = 0.1f;
// Exact frames: how long one animation frame may go on running game frames.
constexpr double kBatchMs = 30;
// The outcome of a save the browser's storage refused (the squad screen shows what
// follows the last ": ").
constexpr const char* kNotKept = "browser storage: the browser's storage is full or turned off";

// The page's script (web/touchline-pre.js) keeps the data folder in the browser's storage
// and hears how the run ended.
// clang-format off
EM_JS(void, tl_page_keep_folder, (), { if (Module.touchlineKeepFolder) Module.touchlineKeepFolder(); });
EM_JS(void, tl_page_exited, (int code), { if (Module.touchlineExited) Module.touchlineExited(code); });
// Pictures shown, and when the first one was (for the page's figures).
EM_JS(void, tl_page_shown, (), {
    if (Module.touchlineShown++) return;
    Module.touchlineFirstFrame = performance.now();
    if (Module.onTouchlineFirstFrame) Module.onTouchlineFirstFrame();
});
EM_JS(void, tl_page_viewport, (double* width, double* height), {
    HEAPF64[width >> 3] = window.innerWidth;
    HEAPF64[height >> 3] = window.innerHeight;
});
// The canvas is the letterboxed screen itself, centred on the page, whose background is
// the bars.
EM_JS(void, tl_place_canvas, (double left, double top, double width, double height), {
    const s = document.querySelector("#canvas").style;
    s.left = left + "px";
    s.top = top + "px";
    s.width = width + "px";
    s.height = height + "px";
});
// Whether the canvas is drawn by a software rasteriser (a browser with no usable GPU, or
// headless): its frames cost in proportion to their pixels.
EM_JS(int, tl_page_software_gl, (), {
    const gl = document.querySelector("#canvas").getContext("webgl2");
    const info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    const name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return /SwiftShader|llvmpipe|softpipe|Basic Render/i.test(name) ? 1 : 0;
});
// clang-format on

Key key_from_code(const char* code) {
    const std::string_view c = code;
    if (c.size() == 4 && c.starts_with("Key") && c[3] >= 'A' && c[3] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (c[3] - 'A'));
    if (c == "Escape") return Key::Escape;
    return Key::None;
}

class WebPage;
WebPage* g_page = nullptr;

class WebPage : public Backend, public FramePace {
public:
    WebPage(Runtime& runtime, bool exact)
        : runtime_(runtime), exact_(exact), keep_failed_(EM_ASM_INT({ return !!Module.touchlineStorageRefused; })) {
        std::string error;
        std::unique_ptr<GlContext> context = GlContext::for_canvas(kCanvas, error);
        if (!context) throw std::runtime_error(error);
        runtime.get<Renderer>().use_window_context(std::move(context));
        software_ = tl_page_software_gl() != 0;
        fit_canvas();
        g_page = this;
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPage::on_resize);
        emscripten_set_visibilitychange_callback(this, false, &WebPage::on_visibility);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPage::on_focus);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPage::on_focus);
        if (exact_) return;
        emscripten_set_touchstart_callback(kCanvas, this, false, &WebPage::on_touch);
        emscripten_set_touchmove_callback(kCanvas, this, false, &WebPage::on_touch);
        emscripten_set_touchend_callback(kCanvas, this, false, &WebPage::on_touch);
        emscripten_set_touchcancel_callback(kCanvas, this, false, &WebPage::on_touch);
        emscripten_set_mousedown_callback(kCanvas, this, false, &WebPage::on_mouse);
        // Moves and the release are heard beyond the canvas, so a drag that leaves it ends.
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPage::on_mouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPage::on_mouse);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &WebPage::on_key);
    }

    ~WebPage() override {
        if (raf_) emscripten_cancel_animation_frame(raf_);
        if (timer_) emscripten_clear_timeout(timer_);
        if (g_page == this) g_page = nullptr;
        runtime_.get<Renderer>().use_window_context(nullptr);
    }

    float begin_frame(Runtime& runtime) override {
        if (exact_) return Time::kFixedStep;
        const double now = emscripten_get_now();
        const double slept_for = std::exchange(slept_for_, 0);
        on_time_ = std::exchange(woken_on_time_, false);
        const bool timed = std::exchange(due_next_, false);
        const float dt = last_ms_ == 0 ? Time::kFixedStep : static_cast<float>((now - last_ms_) / 1000.0);
        last_ms_ = now;
        const float longest = kMaxFrame + static_cast<float>(slept_for);
        // Woken by input after a while: that while first passes in a frame of its own, as
        // the frames with nothing in them would have, so that what the input starts does
        // not take the slept time as its first step.
        if (!events_.empty() && dt > 1.5f * Time::kFixedStep && !held_back_) {
            held_back_ = true;
            return std::clamp(dt, 0.0f, longest);
        }
        held_back_ = false;
        if (timed && events_.empty()) on_time_ = true;
        Input& input = runtime.input();
        for (const PageEvent& e : events_) {
            switch (e.kind) {
                case PageEvent::Down: input.feed_pointer_down(e.position); break;
                case PageEvent::Move: input.feed_pointer_move(e.position); break;
                case PageEvent::Up: input.feed_pointer_up(e.position); break;
                case PageEvent::Key: input.feed_key(e.key); break;
            }
        }
        events_.clear();
        return std::clamp(dt, 0.0f, longest);
    }

    void end_frame(Runtime& runtime) override {
        if (exact_) return;  // the batch shows its last frame
        const bool changed = !hidden_ && runtime.get<Renderer>().present();
        if (changed) tl_page_shown();
        const Rest& rest = runtime.rest();
        const bool waiting = !events_.empty();
        sleep_ = waiting ? 0 : rest_after_frame(rest, changed, still_frames_, on_time_);
        // Timed work less than a frame away and nothing else awake: the next frame runs for it.
        due_next_ = !waiting && sleep_ == 0 && !rest.busy && !rest.looping && !(changed && !on_time_) &&
                    rest.due < Time::kFixedStep;
        still_frames_ = changed ? 0 : still_frames_ + 1;
    }

    void start(PageRun run) {
        run_ = std::move(run);
        request_frame();
    }

    // The browser's storage took the folder (or refused it).
    void folder_kept(bool ok) {
        SaveStore& saves = runtime_.get<SaveStore>();
        if (!ok) {
            keep_failed_ = true;
            saves.report_kept(kNotKept);
        } else if (std::exchange(keep_failed_, false)) {
            saves.report_kept("");
        }
        if (!exact_) request_frame();  // the notice shows or goes
    }

private:
    struct PageEvent {
        enum Kind { Down, Move, Up, Key } kind;
        Vec2 position{0, 0};
        tl::Key key = tl::Key::None;
    };

    // The canvas: the screen letterboxed in the page, at the device's pixel ratio, its
    // height in pixels following from its width (within half a pixel of the screen's shape,
    // which the renderer's fit rounds back to that width) so that a whole frame fills it.
    // A software rasteriser draws a pixel per CSS pixel: on a phone's ratio of 3 it would
    // shade nine times the pixels, at a third of the frames.
    void fit_canvas() {
        double page_w = 0, page_h = 0;
        tl_page_viewport(&page_w, &page_h);
        const double device_ratio = emscripten_get_device_pixel_ratio();
        const double ratio = software_ ? std::min(1.0, device_ratio) : device_ratio;
        const Vec2 screen = runtime_.screen_size();
        const Letterbox box = Letterbox::fit(screen, {static_cast<float>(page_w), static_cast<float>(page_h)});
        const int width = std::max(1, static_cast<int>(std::floor(screen.x * box.scale * ratio + 1e-3)));
        const int height = std::max(1, static_cast<int>(std::lround(width * screen.y / screen.x)));
        const double css_w = width / ratio, css_h = height / ratio;
        canvas_left_ = std::floor((page_w - css_w) * 0.5);
        canvas_top_ = std::floor((page_h - css_h) * 0.5);
        tl_place_canvas(canvas_left_, canvas_top_, css_w, css_h);
        emscripten_set_canvas_element_size(kCanvas, width, height);
        view_ = Letterbox::fit(screen, {static_cast<float>(css_w), static_cast<float>(css_h)});
        runtime_.get<Renderer>().invalidate();
    }

    Vec2 to_screen(double client_x, double client_y) const {
        return view_.to_screen(
            {static_cast<float>(client_x - canvas_left_), static_cast<float>(client_y - canvas_top_)});
    }

    void add(PageEvent event) {
        events_.push_back(event);
        request_frame();
    }

    void request_frame() {
        if (raf_ || hidden_ || stopped_ || !run_.frame) return;
        if (timer_) {
            emscripten_clear_timeout(timer_);
            timer_ = 0;
        }
        raf_ = emscripten_request_animation_frame(&WebPage::on_animation_frame, this);
    }

    // One frame, and the browser's storage told of a save it made. False when the run has ended.
    bool step() {
        const unsigned saves = runtime_.get<SaveStore>().count();
        try {
            run_.frame();
        } catch (const std::exception& e) {
            end(run_.failed(e));
            return false;
        }
        if (runtime_.get<SaveStore>().count() != saves) {
            // Written in memory, but storage refused the last one: that stays the outcome
            // until storage takes one again.
            if (keep_failed_) runtime_.get<SaveStore>().report_kept(kNotKept);
            tl_page_keep_folder();
        }
        if (!run_.done()) return true;
        end(run_.finish());
        return false;
    }

    void end(int code) {
        stopped_ = true;
        tl_page_keep_folder();
        tl_page_exited(code);
    }

    void run_frames() {
        if (stopped_) return;
        if (exact_) {
            const double start = emscripten_get_now();
            do {
                if (!step()) return;
            } while (emscripten_get_now() - start < kBatchMs);
            if (runtime_.get<Renderer>().present()) tl_page_shown();
            request_frame();
            return;
        }
        if (!step()) return;
        if (sleep_ <= 0) {
            request_frame();
        } else {
            slept_for_ = sleep_;
            timer_ = emscripten_set_timeout(&WebPage::on_wake, sleep_ * 1000.0, this);
        }
    }

    static EM_BOOL on_animation_frame(double, void* user) {
        auto* page = static_cast<WebPage*>(user);
        page->raf_ = 0;
        page->run_frames();
        return EM_FALSE;
    }

    static void on_wake(void* user) {
        auto* page = static_cast<WebPage*>(user);
        page->timer_ = 0;
        page->woken_on_time_ = true;
        page->request_frame();
    }

    static EM_BOOL on_resize(int, const EmscriptenUiEvent*, void* user) {
        auto* page = static_cast<WebPage*>(user);
        page->fit_canvas();
        page->request_frame();
        return EM_FALSE;
    }

    // A hidden page (another tab, a locked phone) is a paused app: the game saves at once,
    // in a frame run now, since a hidden page gets no animation frames and may be closed.
    static EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* page = static_cast<WebPage*>(user);
        if (page->exact_ || page->stopped_ || !page->run_.frame || static_cast<bool>(e->hidden) == page->hidden_)
            return EM_FALSE;
        page->hidden_ = e->hidden;
        page->runtime_.queue_pause(page->hidden_);
        if (page->hidden_) {
            if (page->raf_) emscripten_cancel_animation_frame(page->raf_);
            page->raf_ = 0;
            page->step();
        } else {
            page->runtime_.get<Renderer>().invalidate();
            page->request_frame();
        }
        return EM_FALSE;
    }

    static EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void* user) {
        auto* page = static_cast<WebPage*>(user);
        if (page->exact_) return EM_FALSE;
        page->runtime_.queue_focus(type == EMSCRIPTEN_EVENT_FOCUS);
        page->request_frame();
        return EM_FALSE;
    }

    // The first finger down is the pointer until it lifts; others are ignored. Touches
    // are kept from the page (no scroll, zoom, pull-to-refresh, or made-up mouse events).
    static EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* page = static_cast<WebPage*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            const Vec2 p = page->to_screen(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
            if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !page->finger_) {
                page->finger_ = true;
                page->finger_id_ = t.identifier;
                page->add({PageEvent::Down, p});
            } else if (page->finger_ && t.identifier == page->finger_id_) {
                if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                    page->add({PageEvent::Move, p});
                } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                    page->finger_ = false;
                    page->add({PageEvent::Up, p});
                }
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* page = static_cast<WebPage*>(user);
        if (page->finger_) return EM_FALSE;
        const Vec2 p = page->to_screen(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
            if (e->button != 0) return EM_FALSE;
            page->mouse_down_ = true;
            page->add({PageEvent::Down, p});
            return EM_TRUE;  // no text selection from a drag
        }
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            if (e->button != 0 || !page->mouse_down_) return EM_FALSE;
            page->mouse_down_ = false;
            page->add({PageEvent::Up, p});
            return EM_FALSE;
        }
        page->add({PageEvent::Move, p});
        return EM_FALSE;
    }

    static EM_BOOL on_key(int, const EmscriptenKeyboardEvent* e, void* user) {
        if (e->repeat) return EM_FALSE;
        const Key key = key_from_code(e->code);
        if (key == Key::None) return EM_FALSE;
        static_cast<WebPage*>(user)->add({PageEvent::Key, {0, 0}, key});
        return EM_FALSE;
    }

    Runtime& runtime_;
    const bool exact_;
    PageRun run_;
    Letterbox view_;
    double canvas_left_ = 0, canvas_top_ = 0;
    std::vector<PageEvent> events_;
    long raf_ = 0;
    long timer_ = 0;
    double last_ms_ = 0;
    double sleep_ = 0;      // seconds the page may sleep after the last frame
    double slept_for_ = 0;  // the sleep that ended with this frame
    int still_frames_ = 0;
    bool woken_on_time_ = false;
    bool on_time_ = false;   // this frame ran when a sleep ran out, with no input
    bool due_next_ = false;  // the next frame runs at once for timed work due in it
    bool held_back_ = false;
    bool hidden_ = false;
    bool stopped_ = false;
    bool keep_failed_ = false;
    bool software_ = false;
    bool finger_ = false;
    int finger_id_ = 0;
    bool mouse_down_ = false;
};

}  // namespace

std::unique_ptr<Backend> open_page(Runtime& runtime, bool exact_frames) {
    return std::make_unique<WebPage>(runtime, exact_frames);
}

int run_in_page(PageRun run) {
    if (!g_page) throw std::logic_error("run_in_page needs the page open_page opened");
    g_page->start(std::move(run));
    return 0;
}

}  // namespace tl

// The page's script reports whether the browser's storage took the data folder.
extern "C" EMSCRIPTEN_KEEPALIVE void touchline_folder_kept(int ok) {
    if (tl::g_page) tl::g_page->folder_kept(ok != 0);
}
