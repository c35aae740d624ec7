#pragma once
// The touchline command line.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tl {

struct CommandLine {
    std::optional<std::filesystem::path> data_dir;
    std::optional<uint64_t> seed;  // unset: a fresh seed every run
    int width = 1080;              // the logical screen
    int height = 1920;
    int window_width = 540;  // the window that shows it, scaled to fit
    int window_height = 960;
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::filesystem::path> record;
    int scene = 0;  // the build index to start in
    bool verbose = false;  // show what the system libraries print while they start
    bool help = false;
    bool version = false;
};

// One argument split at its first '=' when it is a long flag ("--seed=3" gives "--seed"
// and "3"); anything else is the flag alone.
struct FlagArgument {
    std::string_view flag;
    std::optional<std::string_view> inline_value;
};
FlagArgument split_flag(std::string_view argument);

struct CommandLineResult {
    CommandLine options;
    std::string error;  // one line; empty when the arguments were fine
};

// Parses the arguments after the program name. Flags take their value as the next
// argument or after '=' (--seed=7).
CommandLineResult parse_command_line(std::span<const std::string_view> args);

std::string usage();
std::string version_line();

}  // namespace tl
