/*
 * Turns the plain SDL window into one that draws with OpenGL. The constructor hands a context for
 * the window to the renderer, and the destructor takes it back. In each frame, begin_frame keeps
 * the step for the recorder, and end_frame presents before it calls the base class, which asks
 * picture_changed for the result to decide how long to sleep. Events come to handle_event here
 * first and then go on to the base class.
 */
#include "platform/app/window.h"

#include <stdexcept>
#include <string>

#include "platform/app/runtime.h"
#include "platform/core/log.h"
#include "platform/core/quiet_stderr.h"
#include "platform/gpu/context.h"
#include "platform/io/files.h"
#include "platform/render/renderer.h"

namespace tl {

namespace {
// The window's pixel format is chosen when it is made, so GL asks first.
const WindowOptions& prepared_for_gl(const WindowOptions& options) {
    GlContext::prepare_window(options.width, options.height);
    return options;
}
}  // namespace

// prepared_for_gl runs while the base class's argument is evaluated, so before SdlWindow creates
// the window. If the body throws, the base destructor still closes the window, but ~GameWindow
// does not run.
GameWindow::GameWindow(Runtime& runtime, const WindowOptions& options)
    : SdlWindow(prepared_for_gl(options), SDL_WINDOW_OPENGL), runtime_(runtime) {
    std::string error;
    std::unique_ptr<GlContext> context;
    {
        const QuietStderr quiet(!options.verbose);
        context = GlContext::for_window(window(), error);
    }
    if (!context) throw std::runtime_error(error);
    runtime.get<Renderer>().use_window_context(std::move(context));
    if (options.record) recorder_ = std::make_unique<InputRecorder>(*options.record);
}

GameWindow::~GameWindow() {
    if (recorder_) {
        // An exception leaving a destructor would end the program, and the context below must be
        // released even when the save fails.
        try {
            recorder_->save();
        } catch (const std::exception& e) {
            log(recorder_->file().string() + ": the recording could not be written (" + e.what() + ")");
        }
    }
    // The context goes before the window it draws on.
    runtime_.get<Renderer>().use_window_context(nullptr);
}

float GameWindow::begin_frame(Runtime& runtime) {
    frame_ = SdlWindow::begin_frame(runtime);
    return frame_;
}

void GameWindow::end_frame(Runtime& runtime) {
    if (recorder_) recorder_->end_frame(runtime.input(), frame_);
    Renderer& renderer = runtime.get<Renderer>();
    // The count goes down only in frames that can present. A resize sets it to 3, the next three
    // unminimized frames are invalidated (3, 2, 1), and the fourth may again draw only a part.
    if (whole_frames_ > 0 && !minimized_) {
        renderer.invalidate();
        --whole_frames_;
    }
    presented_ = !minimized_ && renderer.present();
    SdlWindow::end_frame(runtime);
}

bool GameWindow::picture_changed(Runtime&) { return presented_; }

void GameWindow::handle_event(Runtime& runtime, const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        if (event.key.keysym.sym == SDLK_F11) {
            const bool full = (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else if (event.key.keysym.sym == SDLK_F12) {
            save_screenshot(runtime);
        }
    }
    // This has to run before minimized_ is updated below: a restore counts as a resume only when a
    // minimize came before it, the same test by which the base class unpauses the runtime.
    if (recorder_) {
        if (event.type == SDL_QUIT) recorder_->note_event("quit");
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED: recorder_->note_event("pause"); break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (minimized_) recorder_->note_event("resume");
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: recorder_->note_event("blur"); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: recorder_->note_event("focus"); break;
                default: break;
            }
        }
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) minimized_ = false;
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED)
            whole_frames_ = kWholeFramesAfterResize;
    }
    SdlWindow::handle_event(runtime, event);
}

void GameWindow::save_screenshot(Runtime& runtime) {
    // The first free number: its name is made as a new file, so that nothing already there
    // (another picture, a planted link) is written over or through.
    const std::filesystem::path dir = runtime.options().data_dir;
    std::filesystem::path file;
    try {
        // With screenshot-1.png and screenshot-2.png present, the first two tries fail and the
        // third claims screenshot-3.png. Number 100000 is still tried before the search gives up,
        // and that error is caught below.
        for (int n = 1;; ++n) {
            file = dir / ("screenshot-" + std::to_string(n) + ".png");
            if (create_new_file(file)) break;
            if (n == 100000) throw IoError(file.string() + ": no free name");
        }
    } catch (const IoError& e) {
        log(std::string("the screenshot could not be saved: ") + e.what());
        return;
    }
    if (runtime.screenshot && runtime.screenshot(file)) {
        log("screenshot saved as " + file.string());
    } else {
        // The empty file that claimed the name goes again, so a failed screenshot does not use up
        // a number; with the error code, remove reports failure without throwing.
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

}  // namespace tl
