/*
 * Draws each frame as the added passes in order with the UI on top, and puts it on the window with
 * as little work as it can. present() asks plan() what changed, then either draws straight into
 * the window or draws into frame_ and copies that across. Partial redraws rest on two pieces of
 * state: the shown_ fields describe the last planned picture, and frame_holds_shown_ says whether
 * frame_ still contains it. render(), capture() and screenshot() share the same framebuffer
 * without showing it, so they clear that flag.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gpu/texture.h"
#include "platform/render/damage.h"
#include "platform/render/ui_renderer.h"
#include "platform/ui/mesh.h"
#include "platform/ui/ui_system.h"

namespace tl {

Renderer::Renderer(Engine& engine, Ui* ui, int width, int height)
    : engine_(engine), ui_system_(ui), width_(width), height_(height) {}

Renderer::~Renderer() {
    // GL objects go while their context is current; the context last.
    if (context_) context_->make_current();
    ui_.reset();
    frame_.reset();
    context_.reset();
}

Renderer::PassId Renderer::add_pass(int order, std::function<void(const RenderTarget&)> draw,
                                    std::function<bool()> active) {
    const PassId id = next_pass_++;
    // The stable sort keeps passes of equal order in the order they were added.
    passes_.push_back({id, order, std::move(draw), std::move(active)});
    std::stable_sort(passes_.begin(), passes_.end(), [](const Pass& a, const Pass& b) { return a.order < b.order; });
    return id;
}

void Renderer::remove_pass(PassId id) {
    passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](const Pass& p) { return p.id == id; }),
                  passes_.end());
}

// The UI renderer and framebuffer belong to the outgoing context, so they go before it is
// replaced, and ensure_context() makes new ones at the next draw. With the failure flag cleared,
// passing null allows another try at an offscreen context.
void Renderer::use_window_context(std::unique_ptr<GlContext> context) {
    ui_.reset();
    frame_.reset();
    context_ = std::move(context);
    context_failed_ = false;
}

bool Renderer::ensure_context() {
    if (context_) {
        context_->make_current();
    } else {
        // A failed offscreen context is remembered, so it is tried and logged once and not on each
        // frame. A UI renderer that fails to start is tried again at the next call.
        if (context_failed_) return false;
        std::string error;
        context_ = GlContext::offscreen(error);
        if (!context_) {
            context_failed_ = true;
            log(error);
            return false;
        }
    }
    std::string error;
    if (!frame_) frame_ = std::make_unique<gl::Framebuffer>();
    if (!ui_) {
        ui_ = std::make_unique<UiRenderer>();
        if (!ui_->init(error)) {
            log(error);
            ui_.reset();
            return false;
        }
    }
    return true;
}

bool Renderer::render(float scale, const Rect* damage) {
    // This drawing may have another scale or newer UI than the window shows, so the next present()
    // must not patch over it.
    frame_holds_shown_ = false;
    return draw_frame(scale, damage, true);
}

bool Renderer::draw_frame(float scale, const Rect* damage, bool fresh_ui) {
    if (!ensure_context()) return false;
    // At least one pixel each way, however small the scale. The target's scale is then worked out
    // from the rounded width: 333 at 0.5 becomes 167 pixels, so 167 / 333 is used and the picture
    // still spans the target.
    const int w = std::max(1, static_cast<int>(std::lround(width_ * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(height_ * scale)));
    if (frame_->width() != w || frame_->height() != h) damage = nullptr;  // a new framebuffer holds nothing yet
    std::string error;
    if (!frame_->resize(w, h, error)) {
        log(error);
        return false;
    }
    frame_->bind();
    return draw_into({frame_->id(), w, h, static_cast<float>(w) / static_cast<float>(width_)}, damage, fresh_ui);
}

// Damage is in logical units with y counted upwards, as glScissor counts it, and null means the
// whole target. With fresh_ui the UI mesh is built here; present() passes false because plan() has
// already updated it.
bool Renderer::draw_into(const RenderTarget& target, const Rect* damage, bool fresh_ui) {
    const int w = target.width, h = target.height;
    glDisable(GL_SCISSOR_TEST);
    const float s = target.scale;
    // A pixel of room around the damage for filtering and edges.
    const GLint sx = damage ? std::max(0, static_cast<GLint>(std::floor(damage->x * s)) - 2) : 0;
    const GLint sy = damage ? std::max(0, static_cast<GLint>(std::floor(damage->y * s)) - 2) : 0;
    // The box grows by two pixels on each side and stays inside the target. At scale 0.5, damage
    // from x 101 with width 50 covers 50.5 to 75.5, which becomes 48 to 78.
    const GLint sx1 = damage ? std::min(w, static_cast<GLint>(std::ceil((damage->x + damage->w) * s)) + 2) : w;
    const GLint sy1 = damage ? std::min(h, static_cast<GLint>(std::ceil((damage->y + damage->h) * s)) + 2) : h;
    if (damage) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(sx, sy, std::max(0, sx1 - sx), std::max(0, sy1 - sy));
    }
    glClearColor(clear_color.r, clear_color.g, clear_color.b, 1.0f);
    glClearDepth(1.0);
    // glClear obeys the scissor, so with damage the pixels outside the box keep the earlier
    // picture.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    for (const Pass& pass : passes_) {
        // Bound again for each pass, since the one before may have drawn into a framebuffer of its
        // own. Passes are called here without asking `active`, which only helps plan() decide what
        // to redraw.
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        pass.draw(target);
    }
    if (Ui* ui = ui_system_) {
        const UiMesh& mesh = fresh_ui ? ui->build_mesh() : ui->mesh();
        if (damage) {
            // Set again because a pass may have changed the scissor.
            glEnable(GL_SCISSOR_TEST);
            glScissor(sx, sy, std::max(0, sx1 - sx), std::max(0, sy1 - sy));
            // Only the shapes that reach into the scissor: the rest would cost the
            // rasteriser their vertices and batches for no pixel.
            shapes_within(mesh, {static_cast<float>(sx) / s, static_cast<float>(sy) / s,
                                 static_cast<float>(sx1 - sx) / s, static_cast<float>(sy1 - sy) / s},
                          part_);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GlyphAtlas& atlas = ui->fonts().atlas();
        const Vec4 uv = atlas.white_uv();
        ui_->draw(damage ? part_ : mesh, target, {static_cast<float>(width_), static_cast<float>(height_)},
                  {atlas.texture().get(), {uv.x, uv.y}});
    }
    glDisable(GL_SCISSOR_TEST);
    return true;
}

// A pass without an `active` function counts as drawing.
bool Renderer::passes_draw() const {
    for (const Pass& pass : passes_)
        if (!pass.active || pass.active()) return true;
    return false;
}

// Decides whether to draw and how much, and uses up the pending changes as it does: the 3D flag is
// cleared and the UI mesh updated, so a second call would find nothing new. A change of the 3D
// view alone matters only while some pass draws.
Renderer::Plan Renderer::plan(int drawable_width, int drawable_height) {
    Redraw& redraw = engine_.redraw();
    const bool view3d = redraw.view3d_changed();
    redraw.clear_view3d();
    const Ui::Update ui = ui_system_ ? ui_system_->update_mesh() : Ui::Update{};
    const bool passes = passes_draw();
    // The change in passes counts both ways: when the last one falls silent, its picture has to be
    // wiped from the screen.
    const bool fresh = !shown_valid_ || drawable_width != shown_w_ || drawable_height != shown_h_ || passes != shown_passes_;
    Plan p;
    // While passes draw, a UI change also means a whole frame, as the passes lie under the UI and
    // would have to be drawn again there.
    if (fresh || ui.whole || (passes && (view3d || ui.changed))) {
        p = {true, true, {0, 0, static_cast<float>(width_), static_cast<float>(height_)}};
    } else if (ui.changed && ui.area.w > 0 && ui.area.h > 0) {
        p = {true, false, ui.area};  // else the change is hidden under what did not change
    }
    // Noted before anything is drawn, so present() clears shown_valid_ when draw_into() or
    // draw_frame() fails, to force a whole frame next time.
    shown_valid_ = true;
    shown_w_ = drawable_width;
    shown_h_ = drawable_height;
    shown_passes_ = passes;
    return p;
}

bool Renderer::capture(std::vector<unsigned char>& pixels) {
    // Scale 1 makes the framebuffer exactly width_ by height_, the size read back below.
    if (!render(1)) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->id());
    pixels = gl::read_pixels(width_, height_);
    return true;
}

bool Renderer::screenshot(const std::filesystem::path& path) {
    std::vector<unsigned char> pixels;
    if (!capture(pixels)) return false;
    std::string error;
    if (!gl::write_png(path, width_, height_, pixels, error)) {
        log(error);
        return false;
    }
    return true;
}

// The largest centred rectangle with the logical proportions, in whole pixels. 1280 × 720 in a
// 1920 × 1200 window gives scale 1.5, so 1920 × 1080 with y at 60. An empty size gives an empty
// rectangle, which present() refuses to draw.
Rect Renderer::fit_rect(Vec2 logical, Vec2 drawable) {
    if (logical.x <= 0 || logical.y <= 0 || drawable.x <= 0 || drawable.y <= 0) return {0, 0, 0, 0};
    const float scale = std::min(drawable.x / logical.x, drawable.y / logical.y);
    const float w = std::round(logical.x * scale), h = std::round(logical.y * scale);
    return {std::floor((drawable.x - w) * 0.5f), std::floor((drawable.y - h) * 0.5f), w, h};
}

// Returns true only when a picture went to the window; false can mean that nothing changed as well
// as a failure.
bool Renderer::present() {
    presented_ = {};
    if (!context_ || !context_->on_screen()) return false;
    int dw = 0, dh = 0;
    context_->drawable_size(dw, dh);
    const Plan plan_now = plan(dw, dh);
    if (!plan_now.draw) return false;
    const Rect r = fit_rect({static_cast<float>(width_), static_cast<float>(height_)},
                            {static_cast<float>(dw), static_cast<float>(dh)});
    // A window smaller than the screen draws only the pixels it shows; of a frame that
    // changed little, only the part that changed, over the picture the framebuffer holds.
    const bool partial = !plan_now.whole && frame_holds_shown_;
    const Rect damage = plan_now.area;
    // A window wider than the logical width is left to the framebuffer path, which stretches the
    // picture.
    if (!partial && context_->policy().whole_on_screen && r.x == 0 && r.y == 0 && r.w == static_cast<float>(dw) &&
        r.h == static_cast<float>(dh) && dw <= width_) {
        // A whole frame that fills the window: drawn straight into it. The framebuffer no
        // longer holds what is shown, so a frame after it that changed in part is drawn whole.
        frame_holds_shown_ = false;
        if (!ensure_context()) return false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
        if (!draw_into({0, dw, dh, static_cast<float>(dw) / static_cast<float>(width_)}, nullptr, false)) {
            shown_valid_ = false;
            return false;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        context_->present(nullptr);
        presented_ = {true, false, false, damage};
        return true;
    }
    // Drawn at the shown size but never above scale 1: a 640 pixel wide fit of 1280 draws at 0.5,
    // while a 1920 one draws at 1 and the blit enlarges it.
    if (r.w <= 0 || !draw_frame(std::min(1.0f, r.w / static_cast<float>(width_)), partial ? &damage : nullptr, false)) {
        shown_valid_ = false;
        frame_holds_shown_ = false;
        return false;
    }
    frame_holds_shown_ = true;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    const bool in_place = partial && context_->holds_shown();
    GLint x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (in_place) {
        // The back buffer still holds the picture shown: only the part that changed is
        // copied again, with the same mapping as a whole copy.
        const float fx = r.w / static_cast<float>(width_), fy = r.h / static_cast<float>(height_);
        // With a fit 1920 wide for 1280, damage from x 100 with width 20 maps to 150 to 180, and
        // the margin makes it 148 to 182.
        x0 = std::max(0, static_cast<GLint>(std::floor(r.x + damage.x * fx)) - 2);
        y0 = std::max(0, static_cast<GLint>(std::floor(r.y + damage.y * fy)) - 2);
        x1 = std::min(dw, static_cast<GLint>(std::ceil(r.x + (damage.x + damage.w) * fx)) + 2);
        y1 = std::min(dh, static_cast<GLint>(std::ceil(r.y + (damage.y + damage.h) * fy)) + 2);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        // Clears the whole window, so the bars beside the fitted picture are painted too;
        // draw_into() has left the scissor off.
        glClearColor(0.05f, 0.07f, 0.06f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_->id());
    // The full rectangles are named even for a partial copy, and the scissor trims the result.
    // Blitting a cut-out piece could round differently and leave a seam, so the scissor must stay
    // on until after this call.
    glBlitFramebuffer(0, 0, frame_->width(), frame_->height(), static_cast<GLint>(r.x), static_cast<GLint>(r.y),
                      static_cast<GLint>(r.x + r.w), static_cast<GLint>(r.y + r.h), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The back buffer then holds the whole picture, so only the changed part need go to
    // the screen.
    const GlContext::Part part{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    context_->present(in_place ? &part : nullptr);
    presented_ = {true, partial, in_place, damage};
    return true;
}

}  // namespace tl
