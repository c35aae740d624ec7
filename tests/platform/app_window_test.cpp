// The desktop window: window pixels to the logical screen, and SDL events to the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/app/window_loop.h"
#include "platform/io/files.h"
#include "support/ci.h"

using namespace tl;

// Each case fits a 1080x1920 screen into a window and maps one window point back to it. In the
// 1080x960 window the height limits the scale to 0.5, so the picture is 540 wide with a bar of 270
// on each side: x 270 maps to 0, and x 810 to 1080.
TEST(Letterbox, FitsTheScreenAndMapsWindowPixelsBack) {
    struct Case {
        Vec2 window, point, expected;
    };
    const Case cases[] = {
        {{540, 960}, {270, 480}, {540, 960}},  // half size
        {{540, 960}, {0, 0}, {0, 0}},
        {{1080, 960}, {270, 0}, {0, 0}},         // too wide: bars left and right
        {{1080, 960}, {810, 960}, {1080, 1920}},
        {{540, 1200}, {0, 120}, {0, 0}},         // too tall: bars above and below
        {{540, 1200}, {540, 1080}, {1080, 1920}},
    };
    for (const Case& c : cases) {
        const Letterbox box = Letterbox::fit({1080, 1920}, c.window);
        const Vec2 p = box.to_screen(c.point);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.window.x << "x" << c.window.y;
    }
}

namespace {

// SDL gives x and y in window pixels counted from the top left. `which` names the mouse, and
// SDL_TOUCH_MOUSEID there marks an event SDL made from a touch.
SDL_Event mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Writes the callbacks as words into one shared list, so that their order across the three kinds
// can be compared. `seen` must be set before the first callback, as none of them checks it for
// null.
struct Lifecycle : ComponentT<Lifecycle> {
    std::vector<std::string>* seen = nullptr;
    void on_app_pause(bool p) override { seen->push_back(p ? "pause" : "resume"); }
    void on_app_focus(bool f) override { seen->push_back(f ? "focus" : "blur"); }
    void on_app_quit() override { seen->push_back("quit"); }
};

}  // namespace

// Runs where SDL can open a window (the tests use its offscreen driver).
TEST(Window, EventsBecomeInputAndLifecycle) {
    Runtime rt({});
    std::vector<std::string> seen;
    rt.engine().register_scene(0, "S", [&](Engine& e, Scene&) { e.create_object("L").add_component<Lifecycle>().seen = &seen; });
    rt.engine().load_scene_now(0);
    std::unique_ptr<Backend> window;
    try {
        window = open_window(rt, {540, 960, std::nullopt});
    } catch (const std::exception& e) {
        TL_SKIP_UNLESS_CI(e.what());
    }
    // One turn of the window loop: the time returned by begin_frame drives the step. Events pushed
    // before the call must have taken effect when it returns.
    auto frame = [&] {
        rt.step_frame(window->begin_frame(rt));
        window->end_frame(rt);
    };
    frame();  // let the window settle its own events
    // Focus changes from opening the window would otherwise spoil the exact comparison at the end.
    seen.clear();

    SDL_Event down = mouse_button(SDL_MOUSEBUTTONDOWN, 270, 480);
    SDL_PushEvent(&down);
    // Were this release taken as real, the pointer would end in the window's corner instead of at
    // the press.
    SDL_Event ghost = mouse_button(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID);  // a touch's echo
    SDL_PushEvent(&ghost);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_v;
    SDL_PushEvent(&key);
    frame();
    EXPECT_TRUE(rt.input().pointer_down());
    EXPECT_EQ(rt.input().pointer_position(), Vec2(540, 960));
    EXPECT_TRUE(rt.input().key_down(Key::V));

    SDL_Event up = mouse_button(SDL_MOUSEBUTTONUP, 54, 96);
    SDL_PushEvent(&up);
    frame();
    EXPECT_TRUE(rt.input().pointer_up());
    // The 540x960 window shows the screen at half size, so 54 becomes 108 and 96 becomes 192.
    // Pointer y counts up from the bottom, hence 1920 - 192; the press at mid-height could not
    // show this flip.
    EXPECT_EQ(rt.input().pointer_position(), Vec2(108, 1920 - 192));

    // The second RESTORED has no pause before it and must add no second "resume".
    for (Uint8 what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED,
                       SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        SDL_Event e = window_event(what);
        SDL_PushEvent(&e);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit"}));
    EXPECT_TRUE(rt.quit_requested());
}

// F12 saves the screen as the first free screenshot-N.png of the data folder, made as a new
// file: a name already taken, a planted link to outside the folder included, is skipped.
TEST(Window, F12SavesAScreenshotUnderAFreeNameAndNeverThroughALink) {
    TempDir dir;
    RuntimeOptions options;
    options.data_dir = dir / "data";
    std::filesystem::create_directories(options.data_dir);
    Runtime rt(options);
    rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
    rt.engine().load_scene_now(0);
    std::unique_ptr<Backend> window;
    try {
        window = open_window(rt, {540, 960, std::nullopt});
    } catch (const std::exception& e) {
        TL_SKIP_UNLESS_CI(e.what());
    }
    const std::filesystem::path outside = dir / "outside.png";
    // The link's target does not exist, so a check that follows links would call the name free,
    // and a plain open for writing would create the file outside.
    std::filesystem::create_symlink(outside, options.data_dir / "screenshot-1.png");
    std::ofstream(options.data_dir / "screenshot-2.png") << "an older picture";
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&key);
    rt.step_frame(window->begin_frame(rt));
    window->end_frame(rt);

    // symlink_status looks at the path itself without following a link, so anything created there
    // counts.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside))) << "written through the link";
    EXPECT_EQ(read_text_file(options.data_dir / "screenshot-2.png"), "an older picture");
    const std::string png = read_text_file(options.data_dir / "screenshot-3.png");
    // The eight bytes that open every PNG file; an empty or shorter text fails the comparison too.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}
