#pragma once
// A 2D picture the renderer can sample: decoded pixels kept on the CPU until a GL context
// exists (headless runs that never draw never make one), or a render target that only
// lives on the GPU (a 3D view drawn into a texture that a RawImage shows).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gpu/gl.h"

namespace tl {

class Texture2D {
public:
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Pixels in rows top-down (as PNGs store them), 4 bytes a pixel, or 1 for R8.
    static std::shared_ptr<Texture2D> from_pixels(int width, int height, std::vector<uint8_t> pixels,
                                                  gl::PixelFormat format = gl::PixelFormat::Rgba8);
    // A picture of the game's own form (picture_file.h), as the art tools write it; its
    // pixels are unpacked when first needed. Null, with `error` naming the file, when it is
    // missing, cut short or not of that form.
    static std::shared_ptr<Texture2D> load_pixels(const std::filesystem::path& path, std::string& error);
    // One opaque white pixel: the picture of plain coloured shapes.
    static std::shared_ptr<Texture2D> white();
    // A texture with a framebuffer of its own (colour + depth), drawn into by a pass.
    // Halved, it is drawn at its full size but shows at half of it, every four pixels
    // averaged into one after each drawing: a supersampled picture with smoothed edges.
    static std::shared_ptr<Texture2D> render_target(int width, int height, bool halved = false);

    int width() const { return width_; }
    int height() const { return height_; }
    gl::PixelFormat format() const { return format_; }
    // The CPU copy (empty for render targets). A picture loaded from a file lets go of
    // it once it is on the GPU, and reads the file again if it is needed after that.
    const std::vector<uint8_t>& pixels() const;
    // Whether the CPU copy is in memory now.
    bool holds_pixels() const { return !pixels_.empty(); }
    // Render targets: whether the framebuffer is made (memory in the driver).
    bool holds_target() const { return framebuffer_ != nullptr; }
    // Changes CPU pixels; the GPU copy follows at the next draw. Rows top-down. Nothing
    // on screen is drawn again for it: the graphics that show the change say so (the
    // glyph atlas grows only for a text that changed).
    std::vector<uint8_t>& edit_pixels();
    // The same, for a change that stays within `count` rows from `first` (top-down): only
    // those rows go to the GPU again.
    std::vector<uint8_t>& edit_rows(int first, int count);
    // Goes up with every change of the pixels.
    uint64_t version() const { return version_; }
    // Every pixel fully opaque (one-channel textures never count as opaque).
    bool opaque() const;

    // The GL texture, made or refreshed on demand. Needs a current context.
    GLuint gl_texture();
    // Render targets: binds the framebuffer and sets the viewport to the texture's size.
    // Needs a current context; false when the framebuffer cannot be made.
    bool bind_target();
    // Render targets: gives the framebuffer's memory back (a camera that stopped drawing
    // into it); the next bind makes it again, holding nothing.
    void release_target();

private:
    Texture2D() = default;
    void reload() const;
    void flip_rows();  // top-down rows to bottom-up and back
    bool stream_from_file();  // uploads a picture of the art tools' form straight from its file
    int width_ = 0, height_ = 0;
    gl::PixelFormat format_ = gl::PixelFormat::Rgba8;
    mutable std::vector<uint8_t> pixels_;
    std::filesystem::path source_;  // the file the pixels came from, while unchanged
    bool dirty_ = true;
    int dirty_first_ = 0, dirty_end_ = 0;  // the rows to upload again (all when both 0)
    uint64_t version_ = 0;
    mutable int8_t opaque_ = -1;  // unknown until asked
    bool linear_ = true;
    bool render_target_ = false;
    bool mipmapped_ = false;   // halved: shown from its averaged level 1
    bool mips_stale_ = false;  // drawn into since that level was made
    GLuint texture_ = 0;
    gl::Tie context_;
    std::unique_ptr<gl::Framebuffer> framebuffer_;
};

}  // namespace tl
