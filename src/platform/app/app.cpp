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
#include "platform/app/window_loop.h"
#include "platform/io/files.h"
#include "platform/io/folder_lock.h"
#include "platform/io/log_file.h"
#include "platform/io/save_store.h"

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
    o.background_saves = true;
    o.verbose = cmd.verbose;
    return o;
}

std::unique_ptr<Backend> open_backend(Runtime& runtime, const CommandLine& cmd) {
    if (cmd.headless) return std::make_unique<HeadlessBackend>(cmd.script ? 0 : HeadlessBackend::kIdleFrames);
    return open_window(runtime, {cmd.window_width, cmd.window_height, cmd.record, cmd.verbose});
}

}  // namespace

int run_app(int argc, char** argv, const GameSetup& setup, std::string_view more_usage,
            const std::function<bool(const std::string&)>& save_set) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const CommandLineResult parsed = parse_command_line(args);
    if (!parsed.error.empty()) return complain("touchline: " + parsed.error, 2);
    const CommandLine& cmd = parsed.options;
    if (cmd.help) return std::fputs((usage() + std::string(more_usage)).c_str(), stdout), 0;
    if (cmd.version) return std::puts(version_line().c_str()), 0;

    // Said before anything starts: nothing else on the way would tell.
    if (!cmd.headless && !display_available(cmd.verbose))
        return complain("No display found: run under a desktop session, or use --headless / xvfb-run", 1);

    std::optional<Script> script;
    try {
        // The whole script is checked before anything runs.
        if (cmd.script) script = load_script(*cmd.script);
    } catch (const ScriptError& e) {
        return complain(e.what(), e.exit_code());
    } catch (const IoError& e) {
        return complain(std::string("touchline: ") + e.what(), 2);
    }

    try {
        // Init.
        const std::filesystem::path data_dir = resolve_data_dir(cmd.data_dir);
        ensure_dir(data_dir);
        // Before anything in the folder is touched (the log, a save cut short): a game that
        // has it already keeps it.
        const FolderLock lock(data_dir);
        LogFile log_file(data_dir);
        Runtime runtime(runtime_options(cmd, data_dir, save_set));
        log_file.attach(runtime.engine().log());
        if (!lock.problem().empty()) log(lock.problem());
        setup(runtime);
        const std::unique_ptr<Backend> backend = open_backend(runtime, cmd);
        catch_stop_signals();
        std::optional<ScriptPlayer> player;
        if (script) player.emplace(std::move(*script), runtime);
        runtime.engine().load_scene_now(cmd.scene);

        // Update and draw until the frame that delivers quit has run.
        bool stop_queued = false;
        while (!runtime.quit_requested()) {
            if (g_stop_signal != 0 && !std::exchange(stop_queued, true)) runtime.queue_quit();
            const float dt = backend->begin_frame(runtime);
            if (player) player->before_frame(dt);
            runtime.step_frame(dt);
            backend->end_frame(runtime);
        }

        // Shut down: the last save is written, then the backend, the runtime and the log
        // file close in that order. A run whose progress is not on disk has failed.
        SaveStore& saves = runtime.get<SaveStore>();
        saves.flush();
        if (!saves.failure().empty()) return complain("touchline: progress could not be saved: " + saves.failure(), 1);
        return 0;
    } catch (const ScriptError& e) {
        return complain(e.what(), e.exit_code());
    } catch (const std::exception& e) {
        return complain(std::string("touchline: ") + e.what(), 1);
    }
}

}  // namespace tl
