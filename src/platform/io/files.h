#pragma once
// Files of the data folder: where it is, whole-file reads, atomic replacement, and
// keeping an unreadable file aside so that the game can go on without it.
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tl {

// A file or folder that could not be read or written. The message names the file.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the game keeps its files: `flag` (--data-dir) if given, else $TOUCHLINE_DATA_DIR,
// else $XDG_DATA_HOME/touchline, else ~/.local/share/touchline. Empty variables count as
// unset; a relative XDG_DATA_HOME is ignored, as the XDG rules ask. `env` looks up a
// variable (null when unset); tests pass their own. Throws IoError when no rule applies.
using EnvLookup = std::function<const char*(const char* name)>;
std::filesystem::path resolve_data_dir(const std::optional<std::filesystem::path>& flag,
                                       const EnvLookup& env);
std::filesystem::path resolve_data_dir(const std::optional<std::filesystem::path>& flag);

// Creates the folder and its parents if they are missing.
void ensure_dir(const std::filesystem::path& dir);

// The whole file as text.
std::string read_text_file(const std::filesystem::path& path);

// Replaces the file so that a crash leaves either the old or the new content: the text goes
// to a temporary file in the same folder, which is flushed to disk and renamed over the old
// file, and then the folder itself is flushed so the rename lasts.
void write_file_atomic(const std::filesystem::path& path, std::string_view text);
// The same, calling `before_rename` once the temporary file is complete; tests throw from it
// to stand for a crash at the worst moment.
void write_file_atomic(const std::filesystem::path& path, std::string_view text,
                       const std::function<void(const std::filesystem::path& temp)>& before_rename);

// Renames an unreadable file to NAME.bad (replacing an older one) and logs one line with
// the reason. Returns the new path.
std::filesystem::path keep_aside(const std::filesystem::path& path, std::string_view reason);

}  // namespace tl
