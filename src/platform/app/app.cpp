#include "platform/app/app.h"

#include <csignal>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app/cmdline.h"
#include "platform/app/headless.h"
#include "platform/app/script.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/web_loop.h"
#else
#include "platform/app/window_loop.h"
#endif
#include "platform/io/files.h"
#include "platform/io/folder_lock.h"
#include "platform/io/log_file.h"
#include "platform/io/save_store.h"
#include "platform/ui/ui_system.h"

namespace tl {

namespace {

volatile std::sig_atomic_t g_stop_signal = 0;

extern "C" void on_stop_signal(int sig) {
    // A second one ends the run at once, should the first one's closing hang.
    if (g_stop_signal != 0) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    g_stop_signal = sig;
}

// A run stopped by the system (SIGTERM at shutdown, SIGHUP when its terminal goes, Ctrl-C)
// closes the way a player closes the window: the quit event, the last save, exit 0. Only
// signals nobody catches yet are taken: the window's library turns SIGTERM and SIGINT
// into its own quit event.
void catch_stop_signals() {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
        struct sigaction take {};
        take.sa_handler = on_stop_signal;
        sigemptyset(&take.sa_mask);
        sigaction(sig, &take, nullptr);
    }
}

int complain(const std::string& message, int exit_code) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return exit_code;
}

RuntimeOptions runtime_options(const CommandLine& cmd, const std::filesystem::path& data_dir,
                               const std::function<bool(const std::string&)>& save_set) {
    RuntimeOptions o;
    o.headless = cmd.headless;
    o.seed = cmd.seed ? *cmd.seed : std::random_device{}();
    o.width = cmd.width;
    o.height = cmd.height;
    o.data_dir = data_dir;
    o.save_set = save_set;
#ifdef __EMSCRIPTEN__
    o.background_saves = false;  // a page has one thread; its folder is in memory, written at once
#else
    o.background_saves = true;
#endif
    o.verbose = cmd.verbose;
    return o;
}

std::unique_ptr<Backend> open_backend(Runtime& runtime, const CommandLine& cmd) {
#ifdef __EMSCRIPTEN__
    // The page is the only screen: a scripted run plays on it in exact frames.
    return open_page(runtime, cmd.headless);
#else
    if (cmd.headless) return std::make_unique<HeadlessBackend>(cmd.script ? 0 : HeadlessBackend::kIdleFrames);
    return open_window(runtime, {cmd.window_width, cmd.window_height, cmd.record, cmd.verbose});
#endif
}

// One run of the game: its log file, runtime, backend and script, stepped a frame at a
// time by the loop that owns the frames.
class AppRun {
public:
    AppRun(const CommandLine& cmd, const GameSetup& setup, std::optional<Script> script,
           const std::function<bool(const std::string&)>& save_set)
        : data_dir_(ready_data_dir(cmd)),
          lock_(data_dir_),
          log_file_(data_dir_),
          runtime_(runtime_options(cmd, data_dir_, save_set)) {
#ifndef __EMSCRIPTEN__
        // The fonts are read and their glyphs drawn on a thread while the window opens.
        runtime_.get<Ui>().fonts().prepare();
#endif
        log_file_.attach(runtime_.engine().log());
        if (!lock_.problem().empty()) log(lock_.problem());
        setup(runtime_);
        backend_ = open_backend(runtime_, cmd);
        catch_stop_signals();
        if (script) player_.emplace(std::move(*script), runtime_);
        runtime_.engine().load_scene_now(cmd.scene);
    }

    bool done() const { return runtime_.quit_requested(); }

    void frame() {
        if (g_stop_signal != 0 && !std::exchange(stop_queued_, true)) runtime_.queue_quit();
        const float dt = backend_->begin_frame(runtime_);
        if (player_) player_->before_frame(dt);
        runtime_.step_frame(dt);
        backend_->end_frame(runtime_);
    }

    // The last save is written; a run whose progress is not on disk has failed. Then the
    // backend, the runtime and the log file close in that order.
    int finish() {
        SaveStore& saves = runtime_.get<SaveStore>();
        saves.flush();
        if (!saves.failure().empty()) return complain("touchline: progress could not be saved: " + saves.failure(), 1);
        return 0;
    }

private:
    static std::filesystem::path ready_data_dir(const CommandLine& cmd) {
        std::filesystem::path dir = resolve_data_dir(cmd.data_dir);
        ensure_dir(dir);
        return dir;
    }

    std::filesystem::path data_dir_;
    // Before anything in the folder is touched (the log, a save cut short): a game that
    // has it already keeps it.
    FolderLock lock_;
    LogFile log_file_;
    Runtime runtime_;
    std::unique_ptr<Backend> backend_;
    std::optional<ScriptPlayer> player_;
    bool stop_queued_ = false;
};

}  // namespace

int run_app(int argc, char** argv, const GameSetup& setup, std::string_view more_usage,
            const std::function<bool(const std::string&)>& save_set) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const CommandLineResult parsed = parse_command_line(args);
    if (!parsed.error.empty()) return complain("touchline: " + parsed.error, 2);
    const CommandLine& cmd = parsed.options;
    if (cmd.help) return std::fputs((usage() + std::string(more_usage)).c_str(), stdout), 0;
    if (cmd.version) return std::puts(version_line().c_str()), 0;

#ifndef __EMSCRIPTEN__
    // Said before anything starts: nothing else on the way would tell.
    if (!cmd.headless && !display_available(cmd.verbose))
        return complain("No display found: run under a desktop session, or use --headless / xvfb-run", 1);
#endif

    std::optional<Script> script;
    try {
        // The whole script is checked before anything runs.
        if (cmd.script) script = load_script(*cmd.script);
    } catch (const ScriptError& e) {
        return complain(e.what(), e.exit_code());
    } catch (const IoError& e) {
        return complain(std::string("touchline: ") + e.what(), 2);
    }

    // Init, then update and draw until the frame that delivers quit has run, then shut down.
    const auto failed = [](const std::exception& e) {
        if (const auto* s = dynamic_cast<const ScriptError*>(&e)) return complain(s->what(), s->exit_code());
        return complain(std::string("touchline: ") + e.what(), 1);
    };
    try {
        auto run = std::make_shared<AppRun>(cmd, setup, std::move(script), save_set);
#ifdef __EMSCRIPTEN__
        // The page's animation frames run the frames from here on.
        return run_in_page({[run] { run->frame(); }, [run] { return run->done(); }, [run] { return run->finish(); },
                            failed});
#else
        while (!run->done()) run->frame();
        return run->finish();
#endif
    } catch (const std::exception& e) {
        return failed(e);
    }
}

}  // namespace tl
