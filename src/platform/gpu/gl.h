#pragma once
// Small OpenGL 3.3 core helpers shared by every drawing pass: shader programs with clear
// errors, textures, framebuffer objects and read-back of the current target into a PNG.
// Every call needs a current context (see context.h); nothing here creates one. The same
// calls run on WebGL 2 in the browser build.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2
inline void glClearDepth(double depth) { glClearDepthf(static_cast<float>(depth)); }
#else
#include <epoxy/gl.h>
#endif

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tl::gl {

// The context a GL object was made in. A GL name means nothing in another context, and a
// context that has gone took its names with it: an object deletes its names only while
// its own context lives and is current.
class Tie {
public:
    Tie() = default;
    // The current context's; empty when none of the engine's contexts is current.
    static Tie current();
    bool alive() const { return !life_.expired(); }
    bool is_current() const;
    bool operator==(const Tie& o) const {
        return context_ == o.context_ && !life_.owner_before(o.life_) && !o.life_.owner_before(life_);
    }
    // For GlContext: a tie to a context whose life `life` is.
    Tie(const std::shared_ptr<const void>& life, const void* context) : life_(life), context_(context) {}

private:
    std::weak_ptr<const void> life_;
    const void* context_ = nullptr;  // the SDL_GLContext
};

// A linked shader program. Move-only; deletes its GL object while its context lives.
class Program {
public:
    Program() = default;
    ~Program();
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles both stages and links them. On failure returns false and sets `error` to a
    // message naming `name`, the failing stage and the driver's log.
    bool build(const std::string& name, const char* vertex_source, const char* fragment_source,
               std::string& error);
    explicit operator bool() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    void release();
    GLuint id_ = 0;
    Tie context_;
};

// Pixel formats the engine uploads. R8 textures read as (r, r, r, r) in shaders.
enum class PixelFormat { Rgba8, R8 };

// Creates a 2D texture (clamped to edge, linear or nearest filtering) and uploads pixels
// (rows bottom-up as GL expects, or null for an empty texture). Returns the GL name.
GLuint create_texture(int width, int height, PixelFormat format, const void* pixels, bool linear = true);
// Replaces a rectangle of a texture's pixels (tightly packed rows).
void update_texture(GLuint texture, int x, int y, int width, int height, PixelFormat format, const void* pixels);

// A framebuffer object with an RGBA colour texture and a depth-stencil buffer.
class Framebuffer {
public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // (Re)creates the attachments at this size; false (with `error`) if incomplete.
    bool resize(int width, int height, std::string& error);
    void bind() const;
    GLuint id() const { return fbo_; }
    GLuint color_texture() const { return color_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    Tie context_;
};

// The bound read framebuffer's lower-left width × height pixels, RGBA with the top row
// first, as pictures are read; opaque.
std::vector<unsigned char> read_pixels(int width, int height);
// Writes RGBA pixels (top row first) to a PNG. False (with `error`) when the file cannot
// be written.
bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<unsigned char>& pixels,
               std::string& error);

}  // namespace tl::gl
