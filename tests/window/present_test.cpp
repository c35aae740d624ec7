// The player's window under Xvfb: a frame drawn again only where it changed, and copied to
// the window only there, leaves on the window the very pixels a whole redraw leaves.
// Run by ctest inside xvfb-run (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/gpu/context.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// Last: the X11 headers define names (None, Bool, Status) that others use.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace tl {
namespace {

constexpr int kW = 240, kH = 320;

struct Window {
    SDL_Window* sdl = nullptr;
    Display* display = nullptr;
    ::Window xid = 0;
    int width = 0, height = 0;
    ~Window() {
        if (sdl) SDL_DestroyWindow(sdl);
    }
    // What the window shows, as the X server holds it.
    std::vector<uint32_t> pixels() const {
        XSync(display, False);
        XImage* image = XGetImage(display, xid, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        std::vector<uint32_t> out;
        if (!image) return out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return out;
    }
};

void build_squad_like_screen(Engine& e, Scene&) {
    Object& canvas = create_canvas(e, "Canvas", {kW, kH});
    Object& back = create_ui_object(canvas, "Backdrop");
    back.rect()->stretch();
    back.add_component<Image>().set_color(Color::rgb(0x222A0B));
    Object& panel = create_ui_object(canvas, "Panel");
    panel.rect()->place({0, 0}, {0, 40}, {kW, 240});
    panel.add_component<Image>().set_color(Color::rgb(0x3A9A48));
    // A see-through slot that an opaque card covers but for a strip along its top.
    Object& slot = create_ui_object(panel, "Slot");
    slot.rect()->place({0, 0}, {36, 50}, {68, 96});
    auto& slot_img = slot.add_component<Image>();
    slot_img.corner_radius = 12;
    slot_img.set_color(Color::rgb(0xFFFFFF).with_alpha(0.5f));
    Object& card = create_ui_object(panel, "Card");
    card.rect()->place({0, 0}, {30, 30}, {80, 100});
    auto& img = card.add_component<Image>();
    img.corner_radius = 14;
    img.shadow.enabled = true;
    Object& label = create_ui_object(canvas, "Label");
    label.rect()->place({0, 1}, {10, -10}, {220, 40});
    label.add_component<Text>().set_text("Squad 11");
}

TEST(WindowPresent, APartShownAloneLeavesTheSamePixelsAsAWholeRedraw) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run inside xvfb-run with SDL_VIDEODRIVER=x11";
    struct Size {
        int w, h;
    };
    // The screen's own size, a smaller window, and a wider one with bars either side.
    for (const Size size : {Size{kW, kH}, Size{180, 240}, Size{300, 320}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        RuntimeOptions o;
        o.width = kW;
        o.height = kH;
        Runtime rt(o);
        rt.engine().register_scene(0, "S", build_squad_like_screen);
        rt.engine().load_scene_now(0);

        Window window;
        window.width = size.w;
        window.height = size.h;
        GlContext::prepare_window(size.w, size.h);
        window.sdl = SDL_CreateWindow("present", 0, 0, size.w, size.h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        ASSERT_TRUE(window.sdl) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window.sdl, &info));
        window.display = info.info.x11.display;
        window.xid = info.info.x11.window;
        std::string error;
        std::unique_ptr<GlContext> context = GlContext::for_window(window.sdl, error);
        ASSERT_TRUE(context) << error;
        // The software renderer keeps its back buffer; Xvfb's GLX copies parts of it.
        EXPECT_EQ(context->policy().back_buffer, BackBuffer::Kept);
        const PartialPresent partial = context->policy().partial;
        Renderer& renderer = rt.get<Renderer>();
        renderer.use_window_context(std::move(context));

        rt.step_frame();
        ASSERT_TRUE(renderer.present());
        EXPECT_FALSE(renderer.last_present().part);
        // The first frame's glyphs join the atlas as it is drawn: the next frame settles.
        rt.step_frame();
        renderer.present();
        rt.step_frame();
        EXPECT_FALSE(renderer.present()) << "nothing changed";

        // The slot under the card fades (a blink), then the card moves a little (a drag).
        const auto changes = {
            +[](Engine& e) {
                Image& slot = *e.find_path("Canvas/Panel/Slot")->get_component<Image>();
                slot.set_color(slot.color().with_alpha(0.7f));
            },
            +[](Engine& e) {
                RectTransform& card = *e.find_path("Canvas/Panel/Card")->rect();
                card.set_anchored_position(card.anchored_position() + Vec2(5, 3));
            },
        };
        for (auto change : changes) {
            change(rt.engine());
            rt.step_frame();
            ASSERT_TRUE(renderer.present());
            const Renderer::Presented shown = renderer.last_present();
            EXPECT_TRUE(shown.part);
            EXPECT_TRUE(shown.in_place);
            EXPECT_LT(shown.area.w * shown.area.h, 0.25f * kW * kH);
            const std::vector<uint32_t> part = window.pixels();
            ASSERT_FALSE(part.empty());

            renderer.invalidate();
            ASSERT_TRUE(renderer.present());
            EXPECT_FALSE(renderer.last_present().part);
            const std::vector<uint32_t> whole = window.pixels();
            int differ = 0;
            for (size_t i = 0; i < part.size(); ++i) differ += part[i] != whole[i];
            EXPECT_EQ(differ, 0) << "pixels differ between the partial present and a whole redraw ("
                                 << (partial == PartialPresent::CopyPart ? "part copied" : "swapped") << ")";
        }
        renderer.use_window_context(nullptr);
    }
}

}  // namespace
}  // namespace tl
