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

// The whole file as text. A file larger than `max_bytes` is refused unread (an IoError
// that says so), so a huge or endless file cannot exhaust memory. Links are followed.
inline constexpr size_t kNoSizeLimit = static_cast<size_t>(-1);
std::string read_text_file(const std::filesystem::path& path, size_t max_bytes = kNoSizeLimit);
// The same for a file of the data folder, which is only ever a plain file: a link (which
// would read, or later replace, a file outside the folder), a FIFO, a device or a folder is
// refused without waiting on it, and so is a file larger than `max_bytes`.
std::string read_own_file(const std::filesystem::path& path, size_t max_bytes);

// Replaces the file so that a crash leaves either the old or the new content: the text goes
// to a temporary file in the same folder, which is flushed to disk and renamed over the old
// file, and then the folder itself is flushed so the rename lasts. The temporary file has a
// name no other file has (NAME.tmp-PID-N) and is created with O_CREAT | O_EXCL | O_NOFOLLOW,
// so a planted file or link of any name is never written through.
void write_file_atomic(const std::filesystem::path& path, std::string_view text);
// The same, calling `before_rename` once the temporary file is complete; tests throw from it
// to stand for a crash at the worst moment.
void write_file_atomic(const std::filesystem::path& path, std::string_view text,
                       const std::function<void(const std::filesystem::path& temp)>& before_rename);

// Writes `text` to a new temporary file beside `path` (unique name, O_EXCL | O_NOFOLLOW),
// flushed to disk when `sync`; returns its path. The caller renames it into place.
std::filesystem::path write_temp_file(const std::filesystem::path& path, std::string_view text, bool sync);
// True for the temporary files write_temp_file makes (left behind only by a crash).
bool is_temp_file_name(std::string_view name);
// Renames `from` over `to`; throws IoError naming `to`. A folder in the way (which a rename
// cannot replace) is kept aside first, so that it cannot make every later save fail.
void rename_file(const std::filesystem::path& from, const std::filesystem::path& to);
// Flushes the folder's entries (renames) to disk. Throws IoError when the flush fails; a file
// system that cannot flush folders at all (EINVAL) is no error.
void sync_dir(const std::filesystem::path& dir);

// Creates `path` as a new, empty plain file (O_CREAT | O_EXCL | O_NOFOLLOW); false when the
// name is taken by anything, a dangling link included. Throws IoError on other failures.
bool create_new_file(const std::filesystem::path& path);

// Moves `path` out of the way as NAME.bad, or NAME.2.bad, NAME.3.bad, ... when that is
// taken: a copy kept aside is never replaced. Empty when it could not be moved.
std::optional<std::filesystem::path> set_aside(const std::filesystem::path& path);
// set_aside, and one log line that names the file, the reason and where it went.
std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& path, std::string_view reason);

}  // namespace tl
