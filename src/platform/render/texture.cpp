/*
 * Keeps a picture's pixels in memory and makes the GL texture on the first gl_texture() call, not
 * when the picture is created or loaded. Later calls reuse that texture, or refill it once the
 * pixels are marked dirty. Render targets are given no pixels; their framebuffer is made on first
 * use. Both kinds remember the serial of the context they were made in and are rebuilt when that
 * context is gone.
 */
#include "platform/render/texture.h"

#include <stb_image.h>

#include "platform/core/log.h"

namespace tl {

Texture2D::~Texture2D() {
    // A GL name means something only in its own context, so deleting it under another one could
    // destroy an unrelated texture.
    if (texture_ && !render_target_ && gl::context_alive(context_) && gl::current_context_serial() == context_)
        glDeleteTextures(1, &texture_);
}

std::shared_ptr<Texture2D> Texture2D::from_pixels(int width, int height, std::vector<uint8_t> pixels,
                                                  gl::PixelFormat format) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->width_ = width;
    t->height_ = height;
    t->format_ = format;
    t->pixels_ = std::move(pixels);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::load_png(const std::filesystem::path& path, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces four channels whatever the file holds, which the w * h * 4 copy below
    // relies on.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        error = path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read the picture");
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return from_pixels(w, h, std::move(pixels));
}

bool Texture2D::opaque() const {
    // Negative means not worked out yet; the scan's answer is then kept for later calls.
    if (opaque_ < 0) {
        bool all = format_ == gl::PixelFormat::Rgba8 && !render_target_ && !pixels_.empty();
        for (size_t i = 3; all && i < pixels_.size(); i += 4) all = pixels_[i] == 255;
        opaque_ = all ? 1 : 0;
    }
    return opaque_ == 1;
}

std::shared_ptr<Texture2D> Texture2D::white() { return from_pixels(1, 1, {255, 255, 255, 255}); }

std::shared_ptr<Texture2D> Texture2D::render_target(int width, int height) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->width_ = width;
    t->height_ = height;
    t->render_target_ = true;
    return t;
}

GLuint Texture2D::gl_texture() {
    if (render_target_) {
        // bind_target() also leaves the framebuffer bound, so asking for the texture can change
        // where drawing goes.
        if (!framebuffer_ || !gl::context_alive(context_)) bind_target();
        return framebuffer_ ? framebuffer_->color_texture() : 0;
    }
    if (texture_ && !gl::context_alive(context_)) texture_ = 0;  // its context went away
    if (!texture_) {
        // GL rows run bottom-up: upload flipped so that v = 0 is the picture's bottom row.
        const size_t bpp = format_ == gl::PixelFormat::R8 ? 1 : 4;
        const size_t row = static_cast<size_t>(width_) * bpp;
        std::vector<uint8_t> flipped(pixels_.size());
        // With a height of 4, row 0 is filled from row 3 and row 3 from row 0.
        for (int y = 0; y < height_; ++y)
            std::copy_n(pixels_.data() + static_cast<size_t>(height_ - 1 - y) * row, row,
                        flipped.data() + static_cast<size_t>(y) * row);
        texture_ = gl::create_texture(width_, height_, format_, flipped.empty() ? nullptr : flipped.data(), linear_);
        context_ = gl::current_context_serial();
        dirty_ = false;
    } else if (dirty_) {
        const size_t bpp = format_ == gl::PixelFormat::R8 ? 1 : 4;
        const size_t row = static_cast<size_t>(width_) * bpp;
        std::vector<uint8_t> flipped(pixels_.size());
        for (int y = 0; y < height_; ++y)
            std::copy_n(pixels_.data() + static_cast<size_t>(height_ - 1 - y) * row, row,
                        flipped.data() + static_cast<size_t>(y) * row);
        gl::update_texture(texture_, 0, 0, width_, height_, format_, flipped.data());
        dirty_ = false;
    }
    return texture_;
}

bool Texture2D::bind_target() {
    if (!render_target_) return false;
    if (!framebuffer_ || !gl::context_alive(context_)) {
        framebuffer_ = std::make_unique<gl::Framebuffer>();
        context_ = gl::current_context_serial();
        std::string error;
        if (!framebuffer_->resize(width_, height_, error)) {
            log(error);
            // Dropping the failed framebuffer makes the next call try again, and gl_texture()
            // returns 0 meanwhile.
            framebuffer_.reset();
            return false;
        }
    }
    framebuffer_->bind();
    return true;
}

}  // namespace tl
