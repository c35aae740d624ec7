#include "platform/gpu/texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"

namespace tl {

Texture2D::~Texture2D() {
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
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) {
        error = path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read the picture");
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    auto t = from_pixels(w, h, std::move(pixels));
    t->source_ = path;
    return t;
}

bool Texture2D::opaque() const {
    if (opaque_ < 0) {
        if (pixels_.empty() && !source_.empty()) reload();
        bool all = format_ == gl::PixelFormat::Rgba8 && !render_target_ && !pixels_.empty();
        for (size_t i = 3; all && i < pixels_.size(); i += 4) all = pixels_[i] == 255;
        opaque_ = all ? 1 : 0;
    }
    return opaque_ == 1;
}

namespace {

// The header of the art tools' form; the pixels follow it.
bool read_pixels_header(std::ifstream& in, const std::filesystem::path& path, uint32_t& w, uint32_t& h,
                        uint32_t& flags, std::string& error) {
    unsigned char head[16];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "TLPX", 4) != 0) {
        error = path.string() + ": not a picture of the game's own form";
        return false;
    }
    const auto u32 = [&head](int at) {
        return static_cast<uint32_t>(head[at]) | (static_cast<uint32_t>(head[at + 1]) << 8) |
               (static_cast<uint32_t>(head[at + 2]) << 16) | (static_cast<uint32_t>(head[at + 3]) << 24);
    };
    w = u32(4), h = u32(8), flags = u32(12);
    constexpr uint32_t kLargest = 8192;
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) {
        error = path.string() + ": a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    return true;
}

constexpr std::streamoff kPixelsHeader = 16;

}  // namespace

std::shared_ptr<Texture2D> Texture2D::load_pixels(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    uint32_t w = 0, h = 0, flags = 0;
    if (!read_pixels_header(in, path, w, h, flags, error)) return nullptr;
    // The whole file must be there; the pixels themselves are read when first needed
    // (uploaded, mostly), so that a run that never draws never reads them.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < static_cast<uintmax_t>(kPixelsHeader) + static_cast<uintmax_t>(w) * h * 4) {
        error = path.string() + ": the picture is cut short";
        return nullptr;
    }
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->width_ = static_cast<int>(w);
    t->height_ = static_cast<int>(h);
    t->opaque_ = (flags & 1) ? 1 : 0;
    t->source_ = path;
    return t;
}

const std::vector<uint8_t>& Texture2D::pixels() const {
    if (pixels_.empty() && !source_.empty()) reload();
    return pixels_;
}

std::vector<uint8_t>& Texture2D::edit_pixels() {
    if (pixels_.empty() && !source_.empty()) reload();
    source_.clear();  // the pixels are the game's own now
    dirty_ = true;
    dirty_first_ = dirty_end_ = 0;
    opaque_ = -1;
    ++version_;
    return pixels_;
}

std::vector<uint8_t>& Texture2D::edit_rows(int first, int count) {
    const bool whole = dirty_ && dirty_first_ == 0 && dirty_end_ == 0;
    const int prev_first = dirty_first_, prev_end = dirty_end_;
    const bool was_dirty = dirty_;
    std::vector<uint8_t>& pixels = edit_pixels();
    first = std::clamp(first, 0, height_);
    const int end = std::clamp(first + std::max(0, count), first, height_);
    if (whole || end <= first) return pixels;  // a whole upload is due anyway, or nothing changes
    dirty_first_ = was_dirty ? std::min(prev_first, first) : first;
    dirty_end_ = was_dirty ? std::max(prev_end, end) : end;
    return pixels;
}

bool Texture2D::stream_from_file() {
    std::ifstream in(source_, std::ios::binary);
    uint32_t w = 0, h = 0, flags = 0;
    std::string error;
    if (!read_pixels_header(in, source_, w, h, flags, error) || static_cast<int>(w) != width_ ||
        static_cast<int>(h) != height_)
        return false;
    // A band of rows at a time, so the whole picture is never in memory twice (here and
    // in the driver); each band is flipped, as GL rows run bottom-up.
    constexpr int kBand = 64;
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> band(row * kBand), flipped(row * kBand);
    const GLuint texture = gl::create_texture(width_, height_, format_, nullptr, linear_);
    for (int first = 0; first < height_; first += kBand) {
        const int count = std::min(kBand, height_ - first);
        if (!in.read(reinterpret_cast<char*>(band.data()), static_cast<std::streamsize>(row * count))) {
            glDeleteTextures(1, &texture);
            return false;  // cut short since it was opened: the caller's path reports it
        }
        for (int y = 0; y < count; ++y)
            std::copy_n(band.data() + static_cast<size_t>(y) * row, row,
                        flipped.data() + static_cast<size_t>(count - 1 - y) * row);
        gl::update_texture(texture, 0, height_ - first - count, width_, count, format_, flipped.data());
    }
    texture_ = texture;
    context_ = gl::current_context_serial();
    dirty_ = false;
    dirty_first_ = dirty_end_ = 0;
    return true;
}

void Texture2D::flip_rows() {
    const size_t row = static_cast<size_t>(width_) * (format_ == gl::PixelFormat::R8 ? 1 : 4);
    if (pixels_.size() < row * static_cast<size_t>(height_)) return;
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* top = pixels_.data() + static_cast<size_t>(y) * row;
        std::swap_ranges(top, top + row, pixels_.data() + static_cast<size_t>(height_ - 1 - y) * row);
    }
}

void Texture2D::reload() const {
    std::string error;
    if (source_.extension() == ".png") {
        auto again = load_png(source_, error);
        if (again && again->width_ == width_ && again->height_ == height_) {
            pixels_ = std::move(again->pixels_);
            return;
        }
    } else {
        std::ifstream in(source_, std::ios::binary);
        uint32_t w = 0, h = 0, flags = 0;
        if (read_pixels_header(in, source_, w, h, flags, error) && static_cast<int>(w) == width_ &&
            static_cast<int>(h) == height_) {
            pixels_.resize(static_cast<size_t>(w) * h * 4);
            if (in.read(reinterpret_cast<char*>(pixels_.data()), static_cast<std::streamsize>(pixels_.size()))) return;
            error = source_.string() + ": the picture is cut short";
        }
    }
    // The file went away or changed: a blank picture of the same size rather than a crash.
    log(error.empty() ? source_.string() + ": the picture changed on disk" : error);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

std::shared_ptr<Texture2D> Texture2D::white() { return from_pixels(1, 1, {255, 255, 255, 255}); }

std::shared_ptr<Texture2D> Texture2D::render_target(int width, int height, bool halved) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->width_ = width;
    t->height_ = height;
    t->render_target_ = true;
    t->mipmapped_ = halved;
    return t;
}

GLuint Texture2D::gl_texture() {
    if (render_target_) {
        if (!framebuffer_ || !gl::context_alive(context_)) bind_target();
        if (!framebuffer_) return 0;
        if (mips_stale_) {
            // Averaged down from the level just drawn, and sampled from that averaged
            // level alone: smooth whatever level of detail the sampling would pick.
            glBindTexture(GL_TEXTURE_2D, framebuffer_->color_texture());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 1);
            mips_stale_ = false;
        }
        return framebuffer_->color_texture();
    }
    if (texture_ && !gl::context_alive(context_)) texture_ = 0;  // its context went away
    if (!texture_ && pixels_.empty() && source_.extension() == ".pixels" && stream_from_file()) return texture_;
    if (!texture_) {
        if (pixels_.empty() && !source_.empty()) reload();
        // GL rows run bottom-up: upload flipped so that v = 0 is the picture's bottom row.
        // The rows are flipped where they lie rather than in a copy; pixels the game keeps
        // are flipped back after the upload.
        const bool drop = !source_.empty();
        if (drop) opaque();  // known before the pixels go
        flip_rows();
        texture_ = gl::create_texture(width_, height_, format_, pixels_.empty() ? nullptr : pixels_.data(), linear_);
        context_ = gl::current_context_serial();
        dirty_ = false;
        dirty_first_ = dirty_end_ = 0;
        if (drop)
            std::vector<uint8_t>().swap(pixels_);  // gives the memory back, as clear() would not
        else
            flip_rows();
    } else if (dirty_) {
        // Only the rows that changed (all of them unless told otherwise), flipped.
        const int first = dirty_end_ > dirty_first_ ? dirty_first_ : 0;
        const int end = dirty_end_ > dirty_first_ ? dirty_end_ : height_;
        const size_t bpp = format_ == gl::PixelFormat::R8 ? 1 : 4;
        const size_t row = static_cast<size_t>(width_) * bpp;
        std::vector<uint8_t> flipped(static_cast<size_t>(end - first) * row);
        for (int y = first; y < end; ++y)
            std::copy_n(pixels_.data() + static_cast<size_t>(y) * row, row,
                        flipped.data() + static_cast<size_t>(end - 1 - y) * row);
        gl::update_texture(texture_, 0, height_ - end, width_, end - first, format_, flipped.data());
        dirty_ = false;
        dirty_first_ = dirty_end_ = 0;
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
            framebuffer_.reset();
            return false;
        }
    }
    framebuffer_->bind();
    mips_stale_ = mipmapped_;
    return true;
}

}  // namespace tl
