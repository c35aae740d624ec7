/*
 * Turns shader text, pixel arrays and sizes into GL objects, and a drawn picture back into a PNG.
 * Program and Framebuffer own their GL names and follow one pattern: each records the Tie of the
 * context current when it was made, and release() deletes the names only while that context is
 * current, but forgets them either way. The texture helpers deal in bare names, whose deletion is
 * left to the caller. read_pixels() hands over rows in the order write_png() encodes them.
 */
#include "platform/gpu/gl.h"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif
#include <stb_image_write.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/gpu/context.h"

namespace tl::gl {

namespace {
// GL's length counts the closing zero, which the loop strips along with trailing newlines. With no
// log the length is 0: the buffer still holds one byte, GL writes nothing, and the result is
// empty.
std::string shader_log(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns 0 on failure with the shader already deleted; otherwise the caller owns the shader.
GLuint compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(stage);
#ifdef __EMSCRIPTEN__
    // Shaders are written in GLSL 3.30; WebGL 2 compiles the same text as GLSL ES 3.00.
    std::string es = source;
    // The match is on the exact first line, newline included; a source that opens otherwise passes
    // unchanged. ES fragment shaders have no default float precision, so the replacement has to
    // state one.
    constexpr std::string_view kDesktop = "#version 330 core\n";
    if (es.starts_with(kDesktop))
        es.replace(0, kDesktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;\n");
    // Points into `es`, which must therefore outlive the glShaderSource() call; GL copies the text
    // there.
    source = es.c_str();
#endif
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = name + ": " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + shader_log(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// `internal` is how GL stores the pixels, `external` how the caller's bytes are laid out: with
// GL_UNSIGNED_BYTE, one byte a pixel for R8 and four otherwise.
void formats(PixelFormat format, GLint& internal, GLenum& external) {
    internal = format == PixelFormat::R8 ? GL_R8 : GL_RGBA8;
    external = format == PixelFormat::R8 ? GL_RED : GL_RGBA;
}
}  // namespace

#ifndef __EMSCRIPTEN__  // the browser's are in context_web.cpp
// The window leads to its GlContext through the data stored under kWindowKey. The handle is
// compared as well, since a window's data alone does not prove that this context is the current
// one.
Tie Tie::current() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const auto* context = window ? static_cast<const GlContext*>(SDL_GetWindowData(window, GlContext::kWindowKey)) : nullptr;
    return context && SDL_GL_GetCurrentContext() == context->handle() ? context->tie() : Tie{};
}

// Life is tested first: a new context may get the address of one that has gone, so equal pointers
// alone prove nothing.
bool Tie::is_current() const { return alive() && SDL_GL_GetCurrentContext() == context_; }
#endif

// ----- Program ------------------------------------------------------------------------

Program::~Program() { release(); }

// Clearing the other's id leaves one owner; its leftover tie does no harm, as release() looks at
// the id first.
Program::Program(Program&& other) noexcept : id_(other.id_), context_(other.context_) { other.id_ = 0; }

Program& Program::operator=(Program&& other) noexcept {
    if (this != &other) {
        release();
        id_ = other.id_;
        context_ = other.context_;
        other.id_ = 0;
    }
    return *this;
}

void Program::release() {
    if (id_ && context_.is_current()) glDeleteProgram(id_);
    id_ = 0;
}

bool Program::build(const std::string& name, const char* vertex_source, const char* fragment_source,
                    std::string& error) {
    // The old program goes before anything is compiled, so a failed build leaves the object empty,
    // not holding the earlier program.
    release();
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, name, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go with the program, so this serves
    // both a good link and a failed one.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        error = name + ": shader program does not link: " + log;
        glDeleteProgram(program);
        return false;
    }
    // Set only once the link has succeeded, with the tie that release() will check.
    id_ = program;
    context_ = Tie::current();
    return true;
}

// ----- textures -----------------------------------------------------------------------

GLuint create_texture(int width, int height, PixelFormat format, const void* pixels, bool linear) {
    GLint internal;
    GLenum external;
    formats(format, internal, external);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    // The texture is still bound on return, in place of whatever the active unit held.
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are tightly packed. Under GL's default alignment of 4, an R8 row 5 pixels wide would be
    // read as 8 bytes, skewing the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, external, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#ifndef __EMSCRIPTEN__
    if (format == PixelFormat::R8) {
        // One channel reads as grey with the same alpha: white stays white. (WebGL 2 has no
        // swizzle; the one shader that samples such a texture reads its red channel.)
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
#endif
    return tex;
}

// x and y count from the texture's lower-left corner, so the rows come bottom-up. The rectangle
// must lie inside the texture, and the format should be the one it was created with.
void update_texture(GLuint texture, int x, int y, int width, int height, PixelFormat format, const void* pixels) {
    GLint internal;
    GLenum external;
    formats(format, internal, external);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, external, GL_UNSIGNED_BYTE, pixels);
}

// ----- Framebuffer --------------------------------------------------------------------

Framebuffer::~Framebuffer() { release(); }

// Zeroing the names makes a second call harmless and forces the next resize() to build anew.
void Framebuffer::release() {
    if (context_.is_current()) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (color_) glDeleteTextures(1, &color_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool Framebuffer::resize(int width, int height, std::string& error) {
    // Returns without binding anything, whereas a rebuild leaves the new framebuffer bound with
    // the viewport untouched; call bind() before drawing in both cases.
    if (fbo_ && width == width_ && height == height_) return true;
    release();
    // Tied before any name is made, because the release() on the failure path deletes only under
    // the tied context.
    context_ = Tie::current();
    width_ = width;
    height_ = height;
    color_ = create_texture(width, height, PixelFormat::Rgba8, nullptr, true);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "framebuffer of " + std::to_string(width) + "x" + std::to_string(height) +
                " is incomplete (status " + std::to_string(status) + ")";
        release();
        return false;
    }
    return true;
}

void Framebuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

// ----- read-back ----------------------------------------------------------------------

std::vector<unsigned char> read_pixels(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Pack alignment is context state: left at 8 by other code, it would pad rows of odd width
    // past the buffer's size.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; pictures are read top-down. The screen is opaque.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows in pairs from the outside in: with height 5, row 0 trades with 4 and 1 with 3,
    // while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* top = pixels.data() + static_cast<size_t>(y) * row;
        std::swap_ranges(top, top + row, pixels.data() + static_cast<size_t>(height - 1 - y) * row);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

// `pixels` must hold at least width × height × 4 bytes, as the encoder is given no size to check
// against.
bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<unsigned char>& pixels,
               std::string& error) {
    std::error_code ec;
    // A failure here is not reported on its own: the open below then fails and sets `error`.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Opened without following a link or waiting on a FIFO: a picture lands where it is named.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    std::FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        // Until fdopen() succeeds the descriptor is ours to close; afterwards fclose() closes it.
        if (fd >= 0) ::close(fd);
        error = path.string() + ": cannot write the picture";
        return false;
    }
    // The encoder's callback returns nothing, so a short write is noticed only through ferror()
    // afterwards.
    const auto put = [](void* file, void* data, int size) {
        std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(file));
    };
    const bool encoded = stbi_write_png_to_func(put, out, width, height, 4, pixels.data(), width * 4) != 0;
    const bool written = !std::ferror(out);
    // fclose() stands first so that it runs whatever the other results are. It also flushes, so a
    // full disk may show up only here.
    if (std::fclose(out) != 0 || !encoded || !written) {
        error = path.string() + ": cannot write the picture";
        return false;
    }
    return true;
}

}  // namespace tl::gl
