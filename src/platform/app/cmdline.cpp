/*
 * Turns the arguments after the program name into a CommandLine, or into a one-line error for the
 * first one that is wrong. parse_command_line walks them in order, cuts each with split_flag and
 * takes a value either from the same argument or from the one after it, which the walk then skips.
 * The views point into the caller's arguments, so whatever the result keeps is first converted to
 * a path, a number or a string.
 */
#include "platform/app/cmdline.h"
#include "platform/core/numbers.h"


namespace tl {

namespace {

// Also keeps both casts to int in parse_size within range.
constexpr int kMaxScreenSide = 16384;

// "WxH" with both sides whole, positive and not absurd.
bool parse_size(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    uint64_t a = 0, b = 0;
    if (!parse_whole(text.substr(0, x), a) || !parse_whole(text.substr(x + 1), b)) return false;
    if (a == 0 || b == 0 || a > kMaxScreenSide || b > kMaxScreenSide) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's numbers as
    // they were.
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

FlagArgument split_flag(std::string_view argument) {
    // Only the first '=' splits: "--script=a=b" gives "--script" and "a=b". "--seed=" gives an
    // empty value rather than none, and "-h=1" stays whole, so it ends as an unknown option.
    if (const size_t eq = argument.find('='); argument.starts_with("--") && eq != std::string_view::npos)
        return {argument.substr(0, eq), argument.substr(eq + 1)};
    return {argument, std::nullopt};
}

CommandLineResult parse_command_line(std::span<const std::string_view> args) {
    CommandLineResult result;
    CommandLine& o = result.options;
    // Returns a copy of the result, with the options read so far still in it; callers have to look
    // at the error before they use them.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const FlagArgument argument = split_flag(args[i]);
        const std::string_view flag = argument.flag;
        const std::optional<std::string_view> inline_value = argument.inline_value;
        const std::string name(flag);
        // Refuses any inline value, even an empty one, so "--headless=0" is an error and does not
        // count as on.
        auto switch_flag = [&](bool& target) {
            if (inline_value) return false;
            target = true;
            return true;
        };
        // The flag's value: after '=' or the next argument.
        auto value = [&]() -> std::optional<std::string_view> {
            // Taking the next argument moves the loop's own index, so that argument is not read
            // again as a flag. Call this once per flag: a second call could swallow another
            // argument.
            if (inline_value) return inline_value;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };

        if (flag == "--help" || flag == "-h") {
            if (!switch_flag(o.help)) return fail(name + " takes no value");
        } else if (flag == "--version") {
            if (!switch_flag(o.version)) return fail(name + " takes no value");
        } else if (flag == "--headless") {
            if (!switch_flag(o.headless)) return fail(name + " takes no value");
        } else if (flag == "--verbose") {
            if (!switch_flag(o.verbose)) return fail(name + " takes no value");
        } else if (flag == "--data-dir" || flag == "--script" || flag == "--record") {
            const auto v = value();
            if (!v || v->empty()) return fail(name + " needs a path");
            auto& target = flag == "--data-dir" ? o.data_dir : flag == "--script" ? o.script : o.record;
            target = std::filesystem::path(*v);
        } else if (flag == "--seed") {
            const auto v = value();
            if (!v) return fail("--seed needs a number");
            uint64_t seed = 0;
            if (!parse_whole(*v, seed)) return fail("--seed: '" + std::string(*v) + "' is not a whole number");
            o.seed = seed;
        } else if (flag == "--scene") {
            const auto v = value();
            uint64_t index = 0;
            // Compared while still unsigned and 64 bits wide, so a huge number is refused before
            // the cast could cut it short.
            if (!v || !parse_whole(*v, index) || index > 99)
                return fail("--scene needs a build index from 0 to 99");
            o.scene = static_cast<int>(index);
        } else if (flag == "--size" || flag == "--window") {
            const auto v = value();
            if (!v) return fail(name + " needs a size like 1080x1920");
            // References into the options, so one parse_size call fills whichever pair the flag
            // names.
            int& w = flag == "--size" ? o.width : o.window_width;
            int& h = flag == "--size" ? o.height : o.window_height;
            if (!parse_size(*v, w, h))
                return fail(name + ": '" + std::string(*v) + "' is not a size like 1080x1920 (1 to " +
                            std::to_string(kMaxScreenSide) + " pixels a side)");
        } else if (flag.starts_with("-")) {
            return fail("unknown option '" + name + "' (see --help)");
        } else {
            return fail("unexpected argument '" + name + "' (see --help)");
        }
    }
    // Checked after the loop so that the two flags clash in either order.
    if (o.headless && o.record) return fail("--record needs a window; it cannot go with --headless");
    return result;
}

std::string usage() {
    // The defaults quoted here are typed by hand: sizes and scene repeat CommandLine's initial
    // values, and the 10 s is HeadlessBackend::kIdleFrames at 1/60 s each. Change them together.
    return "usage: touchline [options]\n"
           "\n"
           "  --data-dir DIR   where saved files live (default: $TOUCHLINE_DATA_DIR,\n"
           "                   else $XDG_DATA_HOME/touchline, else ~/.local/share/touchline)\n"
           "  --seed N         repeat every random draw of a run\n"
           "  --size WxH       the logical screen in pixels (default 1080x1920)\n"
           "  --window WxH     the window, showing the screen scaled to fit (default 540x960)\n"
           "  --headless       no window and no sound; every frame is exactly 1/60 s.\n"
           "                   Without --script the game runs 10 s of frames and quits\n"
           "  --script FILE    play the input of FILE, then quit\n"
           "  --record FILE    write this run's input as a script that replays it\n"
           "  --scene N        start in the scene with build index N (default 0)\n"
           "  --verbose        also show what the display and sound libraries print\n"
           "                   while they start (hidden otherwise)\n"
           "  --help           show this text\n"
           "  --version        show the version\n"
           "\n"
           "exit codes: 0 done, 1 failed to run (or no display), 2 bad command line or\n"
           "            script line, 3 a script named an object that is not on screen\n";
}

std::string version_line() { return std::string("touchline ") + TOUCHLINE_VERSION; }

}  // namespace tl
