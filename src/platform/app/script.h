#pragma once
// Input scripts: one command a line, played into a runtime frame by frame. Coordinates
// are logical screen pixels with the origin at the top left; '#' starts a comment; a
// token in double quotes may hold spaces ("Canvas/Play Button").
//
//   wait S | frames N                 let S seconds (whole frames) or N frames pass
//   down X Y | move X Y | up          each on a frame of its own
//   tap X Y | hold X Y S              down, one frame or S seconds, up
//   drag X1 Y1 X2 Y2 S                down at 1, move evenly to 2 over S seconds, up
//   tap-on P | down-on P | drag-to P1 P2 S   the same at an object's on-screen centre
//   key K                             A..Z, Escape, F11, F12
//   pause | resume | blur | focus | quit
//   screenshot F.png | dump-state F.json | dump-tree F.json
//
// Every command that feeds input or an application event takes at least one frame, so
// the next command sees its effect. Screenshots and dumps take none. The end of a script
// acts as quit.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace tl {

class Runtime;

// What stops a script, reported as "FILE:LINE: message". The exit code says why: 2 a
// line that does not parse, 3 a path that names no object on screen, 1 a screenshot or
// dump that could not be made.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& source, int line, const std::string& message, int exit_code)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + message), line_(line), exit_code_(exit_code) {}
    int line() const { return line_; }
    int exit_code() const { return exit_code_; }

private:
    int line_;
    int exit_code_;
};

enum class ScriptOp {
    Wait, Frames, Down, Move, Up, Tap, Hold, Drag, TapOn, DownOn, DragTo, Key,
    Pause, Resume, Blur, Focus, Quit, Screenshot, DumpState, DumpTree,
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    std::vector<Vec2> points;        // pointer positions, top-left screen pixels
    float seconds = 0;               // wait, hold, drag, drag-to
    long long frames = 0;            // frames
    std::vector<std::string> paths;  // object paths of the *-on commands
    std::filesystem::path file;      // screenshot and dumps (relative: to the current folder)
    Key key = Key::None;
};

struct Script {
    std::string source;  // the name in messages
    std::vector<ScriptCommand> commands;
};

// Parses the whole text; the first bad line throws ScriptError (exit code 2).
// Scripts are typed or recorded; far longer ones are refused before anything runs.
inline constexpr size_t kMaxScriptBytes = 16u << 20;
inline constexpr size_t kMaxScriptLine = 4096;
Script parse_script(std::string_view text, std::string source);
// Reads and parses a script file; a file that cannot be read, or is larger than
// kMaxScriptBytes (/dev/zero, say), throws IoError.
Script load_script(const std::filesystem::path& path);

// Plays a script into a runtime. Before every frame the loop calls before_frame with the
// frame's length; it queues that frame's input and runs the commands that take no frame.
class ScriptPlayer {
public:
    ScriptPlayer(Script script, Runtime& runtime);

    // Throws ScriptError when a command cannot run.
    void before_frame(float dt);
    // Every command has run, and the quit that ends the script has been queued.
    bool finished() const { return finished_; }

private:
    struct Active {
        const ScriptCommand* command = nullptr;
        int phase = 0;
        double elapsed = 0;  // unscaled seconds of this command's frames
        long long frames = 0;
        Vec2 from{0, 0}, to{0, 0};
    };
    void start(const ScriptCommand& command);
    // Feeds this frame's part of the active command; false once it has nothing left.
    bool advance(float dt);
    Vec2 screen_centre(const ScriptCommand& command, const std::string& path) const;
    // The centre of an object to press on; it must be on the screen.
    Vec2 press_point(const ScriptCommand& command, const std::string& path) const;
    [[noreturn]] void fail(const ScriptCommand& command, const std::string& message, int exit_code) const;

    Script script_;
    Runtime& runtime_;
    size_t next_ = 0;
    Active active_;
    bool finished_ = false;
};

}  // namespace tl
