// The browser's GL context: WebGL 2 on the page's canvas. The browser shows the canvas
// when the frame's callback returns, and its buffer's pixels are unknown after that, so
// the driver policy for a canvas draws no frame over the last one: a frame drawn whole
// goes straight onto the canvas (which has a depth buffer for it), one drawn in part into
// the renderer's framebuffer, which is then copied onto the canvas whole.
#include <emscripten/html5.h>

#include <cstdint>

#include "platform/gpu/context.h"
#include "platform/gpu/gl.h"

namespace tl {

namespace {
// The page has one canvas, and so one context at a time.
const GlContext* g_canvas = nullptr;

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl(const void* handle) {
    return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(handle));
}
}  // namespace

namespace gl {
Tie Tie::current() {
    return g_canvas && emscripten_webgl_get_current_context() == webgl(g_canvas->handle()) ? g_canvas->tie() : Tie{};
}

bool Tie::is_current() const { return alive() && emscripten_webgl_get_current_context() == webgl(context_); }
}  // namespace gl

GlContext::~GlContext() {
    life_.reset();
    if (g_canvas == this) g_canvas = nullptr;
    if (context_) emscripten_webgl_destroy_context(webgl(context_));
}

std::unique_ptr<GlContext> GlContext::for_canvas(const char* selector, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;    // nothing of the page shows through
    attributes.depth = true;     // for the frames drawn whole straight onto it
    attributes.stencil = false;
    attributes.antialias = false;  // a multisampled canvas could not take the frame's copy
    attributes.preserveDrawingBuffer = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(selector, &attributes);
    if (handle <= 0) {
        error = "this browser offers no WebGL 2";
        return nullptr;
    }
    std::unique_ptr<GlContext> ctx(new GlContext());
    ctx->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(handle));
    g_canvas = ctx.get();
    ctx->make_current();
    DriverFacts facts;
    facts.video = "browser";
    facts.window = true;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    facts.renderer = renderer ? renderer : "";
    ctx->policy_ = DriverPolicy::choose(facts);
    ctx->policy_.whole_on_screen = true;
    return ctx;
}

std::unique_ptr<GlContext> GlContext::offscreen(std::string& error) { return for_canvas("#canvas", error); }

bool GlContext::on_screen() const { return context_ != nullptr; }

void GlContext::make_current() { emscripten_webgl_make_context_current(webgl(context_)); }

bool GlContext::holds_shown() const { return policy_.back_buffer != BackBuffer::Unknown && swapped_; }

void GlContext::present(const Part*) { swapped_ = true; }

void GlContext::drawable_size(int& width, int& height) const {
    emscripten_webgl_get_drawing_buffer_size(webgl(context_), &width, &height);
}

}  // namespace tl
