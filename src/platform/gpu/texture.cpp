#include "platform/gpu/texture.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"
#include "platform/gpu/picture_file.h"

namespace tl {

Texture2D::~Texture2D() {
    if (texture_ && !render_target_ && context_.is_current())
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

namespace pf = picture_file;

uint32_t u32(const unsigned char* b) {
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

// A picture file open for reading its bands of rows in turn (see picture_file.h).
class PictureReader {
public:
    // Reads the header; false, with `error` naming the file, when it is not of the game's form.
    bool open(const std::filesystem::path& path, std::string& error) {
        path_ = path;
        in_.open(path, std::ios::binary);
        unsigned char head[pf::kHeaderBytes];
        if (!in_.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, pf::kMagic, 4) != 0) {
            error = path.string() + ": not a picture of the game's own form";
            return false;
        }
        width = u32(head + 4), height = u32(head + 8), flags = u32(head + 12);
        if (width == 0 || height == 0 || width > pf::kLargestSide || height > pf::kLargestSide) {
            error = path.string() + ": a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
            return false;
        }
        return true;
    }
    // Whether the file holds every band whole: walked over without unpacking any.
    bool whole(std::string& error) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(path_, ec);
        uintmax_t end = pf::kHeaderBytes;
        for (uint32_t first = 0; !ec && first < height && end <= size; first += pf::kBandRows) {
            if (!(flags & pf::kCompressed)) {
                end += band_bytes(first);
                continue;
            }
            unsigned char length[4];
            in_.seekg(static_cast<std::streamoff>(end));
            if (!in_.read(reinterpret_cast<char*>(length), 4) || u32(length) > bound(first)) {
                ec = std::make_error_code(std::errc::io_error);
                break;
            }
            end += 4 + u32(length);
        }
        in_.clear();
        in_.seekg(pf::kHeaderBytes);
        // Packed bands end the file; raw ones may have more after them.
        if (!ec && ((flags & pf::kCompressed) ? end == size : end <= size)) return true;
        error = path_.string() + ": the picture is cut short";
        return false;
    }
    // The next band's rows, top-down, into `out` (rows × width × 4 bytes); false when the
    // file ends early or a band does not unpack to its size.
    bool next_band(uint8_t* out, int& rows) {
        const uint32_t first = next_;
        if (first >= height) return false;
        rows = static_cast<int>(std::min<uint32_t>(pf::kBandRows, height - first));
        next_ += static_cast<uint32_t>(rows);
        const size_t bytes = band_bytes(first);
        if (!(flags & pf::kCompressed)) return static_cast<bool>(in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(bytes)));
        unsigned char length[4];
        if (!in_.read(reinterpret_cast<char*>(length), 4) || u32(length) > bound(first)) return false;
        packed_.resize(u32(length));
        if (!in_.read(packed_.data(), static_cast<std::streamsize>(packed_.size()))) return false;
        return LZ4_decompress_safe(packed_.data(), reinterpret_cast<char*>(out), static_cast<int>(packed_.size()),
                                   static_cast<int>(bytes)) == static_cast<int>(bytes);
    }
    size_t row_bytes() const { return static_cast<size_t>(width) * 4; }

    uint32_t width = 0, height = 0, flags = 0;

private:
    size_t band_bytes(uint32_t first) const {
        return row_bytes() * std::min<uint32_t>(pf::kBandRows, height - first);
    }
    uint32_t bound(uint32_t first) const {
        return static_cast<uint32_t>(LZ4_compressBound(static_cast<int>(band_bytes(first))));
    }
    std::filesystem::path path_;
    std::ifstream in_;
    std::vector<char> packed_;
    uint32_t next_ = 0;
};

}  // namespace

std::shared_ptr<Texture2D> Texture2D::load_pixels(const std::filesystem::path& path, std::string& error) {
    // The file must be whole; the pixels themselves are read when first needed (uploaded,
    // mostly), so that a run that never draws never unpacks them.
    PictureReader file;
    if (!file.open(path, error) || !file.whole(error)) return nullptr;
    std::shared_ptr<Texture2D> t(new Texture2D());
    t->width_ = static_cast<int>(file.width);
    t->height_ = static_cast<int>(file.height);
    t->opaque_ = (file.flags & pf::kOpaque) ? 1 : 0;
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
    PictureReader file;
    std::string error;
    if (!file.open(source_, error) || static_cast<int>(file.width) != width_ || static_cast<int>(file.height) != height_)
        return false;
    // A band of rows at a time, so the whole picture is never in memory twice (here and
    // in the driver); each band is flipped, as GL rows run bottom-up.
    const size_t row = file.row_bytes();
    std::vector<uint8_t> band(row * picture_file::kBandRows), flipped(band.size());
    const GLuint texture = gl::create_texture(width_, height_, format_, nullptr, linear_);
    for (int first = 0, count = 0; first < height_; first += count) {
        if (!file.next_band(band.data(), count)) {
            glDeleteTextures(1, &texture);
            return false;  // damaged since it was opened: the caller's path reports it
        }
        for (int y = 0; y < count; ++y)
            std::copy_n(band.data() + static_cast<size_t>(y) * row, row,
                        flipped.data() + static_cast<size_t>(count - 1 - y) * row);
        gl::update_texture(texture, 0, height_ - first - count, width_, count, format_, flipped.data());
    }
    texture_ = texture;
    context_ = gl::Tie::current();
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
    PictureReader file;
    std::string error;
    if (file.open(source_, error) && static_cast<int>(file.width) == width_ && static_cast<int>(file.height) == height_) {
        pixels_.resize(file.row_bytes() * file.height);
        bool read = true;
        for (int first = 0, count = 0; read && first < height_; first += count)
            read = file.next_band(pixels_.data() + static_cast<size_t>(first) * file.row_bytes(), count);
        if (read) return;
        error = source_.string() + ": the picture is damaged";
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
        if (!framebuffer_ || !context_.alive()) bind_target();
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
    if (texture_ && !context_.alive()) texture_ = 0;  // its context went away
    if (!texture_ && pixels_.empty() && !source_.empty() && stream_from_file()) return texture_;
    if (!texture_) {
        if (pixels_.empty() && !source_.empty()) reload();
        // GL rows run bottom-up: upload flipped so that v = 0 is the picture's bottom row.
        // The rows are flipped where they lie rather than in a copy; pixels the game keeps
        // are flipped back after the upload.
        const bool drop = !source_.empty();
        if (drop) opaque();  // known before the pixels go
        flip_rows();
        texture_ = gl::create_texture(width_, height_, format_, pixels_.empty() ? nullptr : pixels_.data(), linear_);
        context_ = gl::Tie::current();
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
    if (!framebuffer_ || !context_.alive()) {
        framebuffer_ = std::make_unique<gl::Framebuffer>();
        context_ = gl::Tie::current();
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

void Texture2D::release_target() {
    framebuffer_.reset();
    mips_stale_ = false;
}

}  // namespace tl
