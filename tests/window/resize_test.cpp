// The player's window under Xvfb, resized while a small part of the screen changes frame
// after frame (a slot blinking): once the resize has been drawn, the window shows the
// whole picture at its new size, as a whole redraw leaves it, not a part of it.
// Run by ctest inside xvfb-run (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/backend.h"
#include "platform/app/runtime.h"
#include "platform/app/window_loop.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Last: the X11 headers define names (None, Bool, Status) that others use.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace tl {
namespace {

constexpr int kW = 240, kH = 320;

// What the window shows, as the X server holds it.
std::vector<uint32_t> window_pixels(SDL_Window* sdl) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info)) return {};
    Display* display = info.info.x11.display;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    std::vector<uint32_t> out;
    if (!image) return out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

void build_screen(Engine& e, Scene&) {
    Object& canvas = create_canvas(e, "Canvas", {kW, kH});
    Object& back = create_ui_object(canvas, "Backdrop");
    back.rect()->stretch();
    back.add_component<Image>().set_color(Color::rgb(0x1E6B34));
    Object& band = create_ui_object(canvas, "Band");
    band.rect()->place({0, 1}, {0, -60}, {kW, 50});
    band.add_component<Image>().set_color(Color::rgb(0xF2C230));
    Object& label = create_ui_object(canvas, "Label");
    label.rect()->place({0, 0}, {10, 10}, {220, 40});
    label.add_component<Text>().set_text("Squad 11");
    // A small slot that blinks without end, as a held card's slot does.
    Object& slot = create_ui_object(canvas, "Slot");
    slot.rect()->place({0, 0}, {150, 120}, {40, 50});
    auto& img = slot.add_component<Image>();
    img.set_color(Color::rgb(0xFFFFFF).with_alpha(0.3f));
    tl::animate(0.3f, 0.8f, 0.5f, [s = Ref<Image>(img)](float a) {
        if (s) s->set_color(s->color().with_alpha(a));
    }).loops(-1, Loop::Yoyo);
}

struct Size {
    int w, h;
};

TEST(WindowResize, AResizeIsDrawnWholeAtTheNewSize) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run inside xvfb-run with SDL_VIDEODRIVER=x11";
    // Larger, smaller and wider than the window before.
    for (const Size to : {Size{360, 480}, Size{180, 240}, Size{420, 300}}) {
        SCOPED_TRACE(std::to_string(to.w) + "x" + std::to_string(to.h));
        RuntimeOptions o;
        o.width = kW;
        o.height = kH;
        Runtime rt(o);
        rt.engine().register_scene(0, "S", build_screen);
        const std::unique_ptr<Backend> window = open_window(rt, {kW, kH, std::nullopt, false});
        rt.engine().load_scene_now(0);
        SDL_Window* sdl = SDL_GL_GetCurrentWindow();
        ASSERT_NE(sdl, nullptr);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                const float dt = window->begin_frame(rt);
                rt.step_frame(dt);
                window->end_frame(rt);
            }
        };
        frames(10);
        SDL_SetWindowSize(sdl, to.w, to.h);
        frames(10);

        const std::vector<uint32_t> shown = window_pixels(sdl);
        ASSERT_EQ(shown.size(), static_cast<size_t>(to.w * to.h));
        Renderer& renderer = rt.get<Renderer>();
        renderer.invalidate();
        ASSERT_TRUE(renderer.present());
        const std::vector<uint32_t> whole = window_pixels(sdl);
        ASSERT_EQ(whole.size(), shown.size());
        int differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) differ += whole[i] != shown[i];
        EXPECT_EQ(differ, 0) << "pixels of the resized window differ from a whole redraw";
    }
}

}  // namespace
}  // namespace tl
