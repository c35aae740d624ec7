// The machine's floor: what the least a program like the game could do costs here, measured
// by a program that is nothing but SDL2 and OpenGL (no game code), so that every drawing,
// start-up and memory figure of the game can be stated as a multiple of it.
//
//   touchline_floor draw WxH [--nearest] [--frames N]
//       offscreen, as the game's draw benchmarks draw: one full-screen picture (a 1080 × 1920
//       texture, sampled bilinearly unless --nearest) drawn on a WxH framebuffer, finished
//       with glFinish; prints the median CPU per frame over every thread and the wall time
//   touchline_floor window WxH [--seconds S] [--pictures N] [--fps F]
//       a real window drawing N full-screen pictures a frame at F frames a second (60) and
//       swapping, paced as the game's window is; prints frames a second, % of a core, peak RSS
//   touchline_floor empty WxH [--seconds S]
//       an empty window: cleared and swapped once, then idle for S seconds (0); prints the
//       time from main to the end of that first swap and the peak RSS
//
// The render threads are the driver's own setting (LP_NUM_THREADS): give the floor the one
// the game figure it is compared with had. Each mode prints one line of `name=value` pairs.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kPictureWidth = 1080, kPictureHeight = 1920;

double clock_ms(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double peak_rss_mb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "touchline_floor: %s\n", what.c_str());
    std::exit(1);
}

bool parse_size(std::string_view s, int& w, int& h) {
    return std::sscanf(std::string(s).c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

void request_core_profile() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SDL_Window* open_gl_window(int w, int h, Uint32 flags) {
    request_core_profile();
    SDL_Window* window = SDL_CreateWindow("touchline_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL | flags);
    if (!window) fail(std::string("cannot open a window: ") + SDL_GetError());
    if (!SDL_GL_CreateContext(window)) fail(std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError());
    return window;
}

GLuint compile(GLenum stage, const char* source) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) fail("a shader does not compile");
    return s;
}

// A full-screen quad sampling one picture: the least drawing a frame of the game does.
struct Quad {
    explicit Quad(bool linear) {
        const char* vs =
            "#version 330 core\n"
            "layout(location = 0) in vec2 pos;\n"
            "out vec2 uv;\n"
            "void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }\n";
        const char* fs =
            "#version 330 core\n"
            "in vec2 uv;\n"
            "uniform sampler2D picture;\n"
            "out vec4 colour;\n"
            "void main() { colour = texture(picture, uv); }\n";
        program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) fail("the shaders do not link");

        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

        // A picture with detail everywhere (no flat areas a renderer could take short cuts on).
        std::vector<uint8_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight * 4);
        uint32_t seed = 12345;
        for (size_t i = 0; i < pixels.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            pixels[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(seed >> 24);
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPictureWidth, kPictureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
    }
    void draw(int w, int h) const {
        glViewport(0, 0, w, h);
        glClearColor(0.1f, 0.4f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vao);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    GLuint program = 0, vao = 0, vbo = 0, texture = 0;
};

int draw_offscreen(int w, int h, bool linear, int frames) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail(std::string("cannot start SDL video: ") + SDL_GetError());
    open_gl_window(16, 16, SDL_WINDOW_HIDDEN);
    const Quad quad(linear);
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) fail("the framebuffer is incomplete");

    std::vector<double> cpu, wall;
    for (int i = -10; i < frames; ++i) {  // ten frames first, to warm the driver up
        const double c0 = clock_ms(CLOCK_PROCESS_CPUTIME_ID), w0 = clock_ms(CLOCK_MONOTONIC);
        quad.draw(w, h);
        glFinish();
        if (i < 0) continue;
        cpu.push_back(clock_ms(CLOCK_PROCESS_CPUTIME_ID) - c0);
        wall.push_back(clock_ms(CLOCK_MONOTONIC) - w0);
    }
    std::printf("floor_draw size=%dx%d filter=%s frames=%d cpu_ms=%.2f wall_ms=%.2f\n", w, h,
                linear ? "bilinear" : "nearest", frames, median(cpu), median(wall));
    return 0;
}

// Waits out the rest of a frame of `period` seconds begun at `start`, as the game's window does.
void pace(Uint64 start, double period) {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double rest = period - spent;
    if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000.0));
}

bool quit_asked() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) return true;
    return false;
}

int draw_window(int w, int h, double seconds, int pictures, double fps) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail(std::string("cannot start SDL video: ") + SDL_GetError());
    SDL_Window* window = open_gl_window(w, h, 0);
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    const Quad quad(true);
    int dw = w, dh = h;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const double period = 1.0 / fps;
    const double c0 = clock_ms(CLOCK_PROCESS_CPUTIME_ID), w0 = clock_ms(CLOCK_MONOTONIC);
    long frames = 0;
    while (clock_ms(CLOCK_MONOTONIC) - w0 < seconds * 1000.0 && !quit_asked()) {
        const Uint64 start = SDL_GetPerformanceCounter();
        for (int i = 0; i < pictures; ++i) quad.draw(dw, dh);
        SDL_GL_SwapWindow(window);
        ++frames;
        pace(start, period);
    }
    const double wall = clock_ms(CLOCK_MONOTONIC) - w0, cpu = clock_ms(CLOCK_PROCESS_CPUTIME_ID) - c0;
    std::printf("floor_window size=%dx%d pictures=%d fps=%.1f core_percent=%.1f cpu_ms_per_frame=%.2f peak_rss_mb=%.0f\n",
                w, h, pictures, frames * 1000.0 / wall, 100.0 * cpu / wall, frames ? cpu / frames : 0.0, peak_rss_mb());
    return 0;
}

int empty_window(int w, int h, double seconds) {
    const double w0 = clock_ms(CLOCK_MONOTONIC);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail(std::string("cannot start SDL video: ") + SDL_GetError());
    SDL_Window* window = open_gl_window(w, h, 0);
    glClearColor(0.1f, 0.4f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    const double first = clock_ms(CLOCK_MONOTONIC) - w0, cpu = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
    const double start = clock_ms(CLOCK_MONOTONIC);
    while (clock_ms(CLOCK_MONOTONIC) - start < seconds * 1000.0 && !quit_asked()) SDL_Delay(10);
    std::printf("floor_empty size=%dx%d first_swap_ms=%.1f cpu_ms=%.1f peak_rss_mb=%.0f\n", w, h, first, cpu,
                peak_rss_mb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    int w = 0, h = 0;
    if (args.size() < 2 || !parse_size(args[1], w, h))
        fail("usage: touchline_floor draw|window|empty WxH [--nearest] [--frames N] [--seconds S] [--pictures N] [--fps F]");
    bool linear = true;
    int frames = 200, pictures = 1;
    double seconds = -1, fps = 60;
    for (size_t i = 2; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--nearest") {
            linear = false;
        } else if (args[i] == "--frames" && has_value) {
            frames = std::max(1, std::atoi(std::string(args[++i]).c_str()));
        } else if (args[i] == "--seconds" && has_value) {
            seconds = std::atof(std::string(args[++i]).c_str());
        } else if (args[i] == "--pictures" && has_value) {
            pictures = std::max(1, std::atoi(std::string(args[++i]).c_str()));
        } else if (args[i] == "--fps" && has_value) {
            fps = std::max(1.0, std::atof(std::string(args[++i]).c_str()));
        } else {
            fail("unknown argument " + std::string(args[i]));
        }
    }
    if (args[0] == "draw") return draw_offscreen(w, h, linear, frames);
    if (args[0] == "window") return draw_window(w, h, seconds < 0 ? 10 : seconds, pictures, fps);
    if (args[0] == "empty") return empty_window(w, h, seconds < 0 ? 0 : seconds);
    fail("unknown mode " + std::string(args[0]));
}
