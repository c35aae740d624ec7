/*
 * Turns script text into commands and plays them into a runtime as pointer, key and application
 * events. Parsing takes the text line by line through tokenize and parse_line, which checks the
 * words against kCommands, so a malformed line is reported before playing begins. The player then
 * keeps one active command: start() settles its positions, or makes its picture or dump at once,
 * and advance() feeds one frame's share until nothing is left. Object paths are looked up only
 * when their command starts. before_frame has to be called ahead of each step_frame, with the same
 * frame length.
 */
#include "platform/app/script.h"

#include <charconv>
#include <cmath>
#include <span>

#include "platform/app/dump.h"
#include "platform/app/runtime.h"
#include "platform/core/numbers.h"
#include "platform/core/rect_transform.h"
#include "platform/io/files.h"

namespace tl {

namespace {

// The commands and their arguments. The argument words say what each one must be:
// X.., Y.. coordinates, S seconds, N a frame count, PATH.. an object path, K a key,
// FILE a file.
struct CommandDef {
    std::string_view name;
    ScriptOp op;
    // The number of words is the number of arguments, and parse_line reads only the first letter
    // of each as its kind; the whole text is shown in error messages.
    std::string_view args;
};

// A new command needs its entry here and a case in advance(), without which it would end at once;
// start() needs one only if there is something to settle beforehand.
constexpr CommandDef kCommands[] = {
    {"wait", ScriptOp::Wait, "S"},
    {"frames", ScriptOp::Frames, "N"},
    {"down", ScriptOp::Down, "X Y"},
    {"move", ScriptOp::Move, "X Y"},
    {"up", ScriptOp::Up, ""},
    {"tap", ScriptOp::Tap, "X Y"},
    {"hold", ScriptOp::Hold, "X Y S"},
    {"drag", ScriptOp::Drag, "X1 Y1 X2 Y2 S"},
    {"tap-on", ScriptOp::TapOn, "PATH"},
    {"down-on", ScriptOp::DownOn, "PATH"},
    {"drag-to", ScriptOp::DragTo, "PATH1 PATH2 S"},
    {"key", ScriptOp::Key, "K"},
    {"pause", ScriptOp::Pause, ""},
    {"resume", ScriptOp::Resume, ""},
    {"blur", ScriptOp::Blur, ""},
    {"focus", ScriptOp::Focus, ""},
    {"quit", ScriptOp::Quit, ""},
    {"screenshot", ScriptOp::Screenshot, "FILE"},
    {"dump-state", ScriptOp::DumpState, "FILE"},
    {"dump-tree", ScriptOp::DumpTree, "FILE"},
};

// Lets a second count as done despite float steps (60 frames of 1/60 s make 1 s).
constexpr double kTimeSlack = 1e-6;

// The words are views into the text passed in, so that text must outlive them. An empty text gives
// no words.
std::vector<std::string_view> split_words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        const size_t end = text.find_first_of(" \t", i);
        // When no blank follows, end is npos and the count is huge, which substr cuts to the end
        // of the text.
        words.push_back(text.substr(i, end - i));
        i = end == std::string_view::npos ? text.size() : end;
    }
    return words;
}

// Splits a line into words; "..." holds spaces; '#' at the start of a word ends the line.
std::vector<std::string> tokenize(std::string_view line, std::string& error) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Skipping '\r' lets lines that end in "\r\n" parse like the others.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // Nothing escapes a quote, so the token runs to the next one. Two quotes side by side
            // give an empty token, which still counts as an argument.
            const size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = "a quote is not closed";
                return {};
            }
            tokens.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // A quote or '#' inside a word is kept as an ordinary character, since both are looked
            // for only where a token starts.
            const size_t end = line.find_first_of(" \t\r", i);
            tokens.emplace_back(line.substr(i, end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
    }
    return tokens;
}

// Infinities and NaN are refused because a wait of such a length would never end: no elapsed time
// compares as having reached it.
bool parse_number(const std::string& text, float& out) { return parse_float(text, out) && std::isfinite(out); }

// Finds the command by its first token, checks the argument count, then converts each argument by
// its kind. There must be at least one token, which parse_script ensures by skipping blank and
// comment lines.
ScriptCommand parse_line(std::span<const std::string> tokens, const std::string& source, int line) {
    auto fail = [&](const std::string& message) -> ScriptError { return ScriptError(source, line, message, 2); };
    const std::string& name = tokens[0];
    const CommandDef* def = nullptr;
    for (const CommandDef& d : kCommands)
        if (d.name == name) def = &d;
    if (!def) throw fail("unknown command '" + name + "'");

    const std::vector<std::string_view> wanted = split_words(def->args);
    const size_t given = tokens.size() - 1;
    // Checking the count here lets the loop below, and start(), index without tests. "tap 10" has
    // 1 argument where 2 are wanted and reports "tap takes 2 (tap X Y), not 1".
    if (given != wanted.size()) {
        const std::string form = def->args.empty() ? std::string(def->name) : std::string(def->name) + " " + std::string(def->args);
        throw fail(name + " takes " + (wanted.empty() ? "no arguments" : std::to_string(wanted.size()) + " (" + form + ")") +
                   ", not " + std::to_string(given));
    }

    ScriptCommand command;
    command.op = def->op;
    command.line = line;
    std::vector<float> coords;
    for (size_t i = 0; i < wanted.size(); ++i) {
        const std::string& arg = tokens[i + 1];
        const char kind = wanted[i][0];
        if (kind == 'X' || kind == 'Y' || kind == 'S') {
            float v = 0;
            if (!parse_number(arg, v)) throw fail(name + ": '" + arg + "' is not a number");
            if (kind == 'S') {
                if (v < 0) throw fail(name + ": seconds cannot be negative (" + arg + ")");
                command.seconds = v;
            } else {
                coords.push_back(v);
            }
        } else if (kind == 'N') {
            long long n = 0;
            const auto [stop, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
            // The whole argument must be used up, so "12x" and "1.5" fail, as does a number too
            // large for long long. Zero is accepted.
            if (ec != std::errc() || stop != arg.data() + arg.size() || n < 0)
                throw fail(name + ": '" + arg + "' is not a whole number of frames");
            command.frames = n;
        } else if (kind == 'K') {
            command.key = key_from_name(arg);
            if (command.key == Key::None) throw fail(name + ": unknown key '" + arg + "' (A to Z, Escape, F11, F12)");
        } else if (kind == 'P') {
            if (arg.empty()) throw fail(name + ": the object path is empty");
            command.paths.push_back(arg);
        } else if (kind == 'F') {
            if (arg.empty()) throw fail(name + ": the file name is empty");
            command.file = arg;
        }
    }
    // Coordinates pair up in the order given: "drag 10 20 30 40 0.5" makes the points (10, 20) and
    // (30, 40), with 0.5 kept as seconds.
    for (size_t i = 0; i + 1 < coords.size(); i += 2) command.points.push_back({coords[i], coords[i + 1]});
    return command;
}

}  // namespace

Script parse_script(std::string_view text, std::string source) {
    Script script{std::move(source), {}};
    int line = 0;
    while (!text.empty()) {
        ++line;
        const size_t nl = text.find('\n');
        const std::string_view row = text.substr(0, nl);
        // A newline at the very end leaves nothing behind it, so the loop stops without counting
        // another line.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (row.size() > kMaxScriptLine)
            throw ScriptError(script.source, line, "the line is longer than " + std::to_string(kMaxScriptLine) + " characters", 2);
        std::string error;
        const std::vector<std::string> tokens = tokenize(row, error);
        if (!error.empty()) throw ScriptError(script.source, line, error, 2);
        if (!tokens.empty()) script.commands.push_back(parse_line(tokens, script.source, line));
    }
    return script;
}

Script load_script(const std::filesystem::path& path) {
    return parse_script(read_text_file(path, kMaxScriptBytes), path.string());
}

// The runtime is held by reference and must outlive the player.
ScriptPlayer::ScriptPlayer(Script script, Runtime& runtime) : script_(std::move(script)), runtime_(runtime) {}

// A command that has nothing left gives way to the next within the same call, so finishing costs
// no frame. With "frames 2" and then a tap, calls one and two return from the wait, and call three
// ends it and presses the pointer. Once finished, further calls do nothing.
void ScriptPlayer::before_frame(float dt) {
    while (!finished_) {
        if (active_.command && advance(dt)) return;
        active_ = {};
        if (next_ == script_.commands.size()) {
            // The end of a script acts as quit.
            runtime_.queue_quit();
            finished_ = true;
            return;
        }
        start(script_.commands[next_++]);
    }
}

void ScriptPlayer::start(const ScriptCommand& command) {
    // The pointer stays good because script_.commands is not changed after construction.
    active_.command = &command;
    switch (command.op) {
        case ScriptOp::Down:
        case ScriptOp::Move:
        case ScriptOp::Tap:
        case ScriptOp::Hold: active_.from = command.points[0]; break;
        case ScriptOp::Drag:
            active_.from = command.points[0];
            active_.to = command.points[1];
            break;
        case ScriptOp::TapOn:
        case ScriptOp::DownOn: active_.from = press_point(command, command.paths[0]); break;
        case ScriptOp::DragTo:
            active_.from = press_point(command, command.paths[0]);
            // Only the press has to be on the screen; a drag may end beyond it, so this uses
            // screen_centre without the test in press_point.
            active_.to = screen_centre(command, command.paths[1]);
            break;
        case ScriptOp::Screenshot:
            if (!runtime_.screenshot) fail(command, "screenshot: this build cannot draw pictures", 1);
            if (!runtime_.screenshot(command.file)) fail(command, "screenshot: cannot write " + command.file.string(), 1);
            // With no active command left, before_frame goes straight on to the next one, so no
            // frame passes.
            active_ = {};
            break;
        case ScriptOp::DumpState:
        case ScriptOp::DumpTree:
            // An IoError is rethrown as a ScriptError to carry the script's name and line; other
            // exceptions pass through as they are.
            try {
                write_dump(command.file, command.op == ScriptOp::DumpState ? nlohmann::ordered_json(dump_state(runtime_))
                                                                           : dump_tree(runtime_));
            } catch (const IoError& e) {
                fail(command, e.what(), 1);
            }
            active_ = {};
            break;
        default: break;
    }
}

bool ScriptPlayer::advance(float dt) {
    const ScriptCommand& command = *active_.command;
    Input& input = runtime_.input();
    // Most commands act once and then let one frame pass.
    auto once = [&](auto&& act) {
        // The first call acts and holds the frame; the second, a frame later, reports the command
        // done, and the next one starts in that same frame.
        if (active_.phase++ > 0) return false;
        act();
        return true;
    };

    switch (command.op) {
        case ScriptOp::Wait:
            // Time is tested before it is added, so "wait 0" takes no frame, and 0.02 s at 1/60 s
            // a frame takes two: 0 and 0.0167 fall short, 0.0333 does not.
            if (active_.elapsed + kTimeSlack >= command.seconds) return false;
            active_.elapsed += dt;
            return true;
        case ScriptOp::Frames: return active_.frames++ < command.frames;
        case ScriptOp::Down:
        case ScriptOp::DownOn: return once([&] { input.feed_pointer_down(active_.from); });
        case ScriptOp::Move: return once([&] { input.feed_pointer_move(active_.from); });
        case ScriptOp::Up: return once([&] { input.feed_pointer_up(); });
        case ScriptOp::Key: return once([&] { input.feed_key(command.key); });
        case ScriptOp::Pause: return once([&] { runtime_.queue_pause(true); });
        case ScriptOp::Resume: return once([&] { runtime_.queue_pause(false); });
        case ScriptOp::Blur: return once([&] { runtime_.queue_focus(false); });
        case ScriptOp::Focus: return once([&] { runtime_.queue_focus(true); });
        case ScriptOp::Quit:
            // Setting finished_ here drops the commands after a quit and keeps before_frame from
            // queueing a second one at the script's end.
            runtime_.queue_quit();
            finished_ = true;
            return true;
        case ScriptOp::Tap:
        case ScriptOp::TapOn:
        case ScriptOp::Hold: {
            // The down frame counts toward the time held; a tap holds for that frame only.
            const float hold = command.op == ScriptOp::Hold ? command.seconds : 0;
            switch (active_.phase) {
                case 0:
                    input.feed_pointer_down(active_.from);
                    active_.elapsed = dt;
                    active_.phase = 1;
                    return true;
                case 1:
                    // For "hold X Y 0.05" at 1/60 s a frame, the down frame brings elapsed to
                    // 0.0167, two more bring it to 0.05, and the fourth frame releases. A tap,
                    // with hold 0, releases on its second frame.
                    if (active_.elapsed + kTimeSlack < hold) {
                        active_.elapsed += dt;
                    } else {
                        input.feed_pointer_up(active_.from);
                        active_.phase = 2;
                    }
                    return true;
                default: return false;
            }
        }
        case ScriptOp::Drag:
        case ScriptOp::DragTo:
            switch (active_.phase) {
                case 0:
                    input.feed_pointer_down(active_.from);
                    active_.phase = 1;
                    return true;
                case 1: {
                    // The down frame is not counted here, unlike in a hold. A drag of 0.05 s at
                    // 1/60 s a frame therefore takes five frames: down, moves to 1/3, 2/3 and 1,
                    // then up.
                    active_.elapsed += dt;
                    float t = command.seconds > 0 ? static_cast<float>(active_.elapsed / command.seconds) : 1.0f;
                    if (active_.elapsed + kTimeSlack >= command.seconds) {
                        // The last move must land exactly on the target. A drag of 0.04 s reaches
                        // 0.05 s on its third move, where t would be 1.25 and overshoot.
                        t = 1;
                        active_.phase = 2;
                    }
                    input.feed_pointer_move(active_.from + (active_.to - active_.from) * t);
                    return true;
                }
                case 2:
                    input.feed_pointer_up(active_.to);
                    active_.phase = 3;
                    return true;
                default: return false;
            }
        case ScriptOp::Screenshot:
        case ScriptOp::DumpState:
        case ScriptOp::DumpTree: return false;
    }
    return false;
}

Vec2 ScriptPlayer::screen_centre(const ScriptCommand& command, const std::string& path) const {
    const Object* object = runtime_.engine().find_path(path);
    if (!object) fail(command, "no object at '" + path + "'", 3);
    if (!object->rect()) fail(command, "'" + path + "' has no screen position", 3);
    // The centre is converted to the top-left pixels that script coordinates use, so both kinds of
    // position can be fed to the input alike.
    return runtime_.input().to_top_left(object->rect()->world_rect().center());
}

Vec2 ScriptPlayer::press_point(const ScriptCommand& command, const std::string& path) const {
    // A press there would reach nothing, so the script is told rather than left guessing.
    const Vec2 p = screen_centre(command, path);
    if (!runtime_.input().on_screen(p)) fail(command, "'" + path + "' is off the screen", 3);
    return p;
}

// As this never returns, callers such as screen_centre can use what they have just checked without
// an else.
void ScriptPlayer::fail(const ScriptCommand& command, const std::string& message, int exit_code) const {
    throw ScriptError(script_.source, command.line, message, exit_code);
}

}  // namespace tl
