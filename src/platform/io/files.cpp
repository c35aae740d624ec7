/*
 * Finds the data folder, reads whole files into strings, and replaces files by way of a temporary
 * file and a rename. An atomic save runs write_temp_file, then rename_file, then sync_dir, in that
 * order, so the old name points to the new text only once that text is complete. Both public
 * readers share read_file, which differs by how strict it is about the kind of file. Failures of
 * the system calls travel as errno until fail turns them into an IoError, while set_aside hands
 * its errno on to its caller.
 */
#include "platform/io/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/log.h"
#include "platform/io/save_faults.h"

namespace tl {

namespace fs = std::filesystem;

namespace {

const char* non_empty(const char* value) { return value && *value ? value : nullptr; }

// The error comes in as an argument, so errno is read at the call, before building the message can
// change it.
[[noreturn]] void fail(const fs::path& path, std::string_view what, int error) {
    throw IoError(path.string() + ": " + std::string(what) + ": " + std::strerror(error));
}

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Gives up ownership: the destructor then finds -1 and closes nothing.
    int release() { return std::exchange(fd, -1); }
};

// write may take only part of the text. If 4 of 10 bytes go out, the view shrinks to the other 6
// and the loop goes on; a call interrupted by a signal is repeated.
void write_all(int fd, std::string_view text, const fs::path& temp) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(temp, "cannot write", errno);
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
}

}  // namespace

fs::path resolve_data_dir(const std::optional<fs::path>& flag, const EnvLookup& env) {
    if (flag && !flag->empty()) return *flag;
    // The flag and this variable name the folder itself, so nothing is appended; the two fallbacks
    // below add a touchline folder of their own.
    if (const char* dir = non_empty(env("TOUCHLINE_DATA_DIR"))) return dir;
    if (const char* xdg = non_empty(env("XDG_DATA_HOME")); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "touchline";
    if (const char* home = non_empty(env("HOME"))) return fs::path(home) / ".local" / "share" / "touchline";
    throw IoError("no data folder: HOME is not set; pass --data-dir or set TOUCHLINE_DATA_DIR");
}

fs::path resolve_data_dir(const std::optional<fs::path>& flag) {
    return resolve_data_dir(flag, [](const char* name) { return std::getenv(name); });
}

void ensure_dir(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw IoError(dir.string() + ": cannot create the folder: " + ec.message());
    if (!fs::is_directory(dir)) throw IoError(dir.string() + ": not a folder");
}

namespace {

// What kind of thing a non-plain file is, for the line that refuses it.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

std::string read_file(const fs::path& path, size_t max_bytes, bool own) {
    // O_NONBLOCK: opening a FIFO or a device must not wait for a writer that never comes.
    const int flags = own ? O_NOFOLLOW | O_NONBLOCK : 0;
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags)};
    if (file.fd < 0) {
        // With O_NOFOLLOW a link as the last part of the path fails with ELOOP. Without it the
        // same error means links that never end, which gets the general message.
        if (errno == ELOOP && own) throw IoError(path.string() + ": is a link, not a file");
        fail(path, "cannot read", errno);
    }
    std::string text;
    if (own) {
        struct stat st {};
        // Asks the open descriptor rather than the path, so the checks hold for the very file that
        // is read, even if the name is replaced meanwhile.
        if (::fstat(file.fd, &st) != 0) fail(path, "cannot read", errno);
        if (!S_ISREG(st.st_mode)) throw IoError(path.string() + ": is " + kind_of(st.st_mode) + ", not a file");
        if (static_cast<unsigned long long>(st.st_size) > max_bytes)
            throw IoError(path.string() + ": is larger than " + std::to_string(max_bytes) + " bytes");
        text.reserve(static_cast<size_t>(st.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot read", errno);
        }
        // Still needed after the size check above: the file may grow while it is read, and
        // read_text_file has no other check. Exactly max_bytes is accepted. With a limit of
        // 100000, a first read of 65536 bytes passes, and a second of 34465 would make 100001 and
        // throws.
        if (text.size() + static_cast<size_t>(n) > max_bytes)
            throw IoError(path.string() + ": is larger than " + std::to_string(max_bytes) + " bytes");
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace

std::string read_text_file(const fs::path& path, size_t max_bytes) { return read_file(path, max_bytes, false); }

std::string read_own_file(const fs::path& path, size_t max_bytes) { return read_file(path, max_bytes, true); }

fs::path write_temp_file(const fs::path& path, std::string_view text, bool sync) {
    // The process id and a counter make the name unique among running games; O_EXCL makes
    // sure, and a name that is taken (a leftover, a planted link) is simply skipped.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0;; ++attempt) {
        fs::path temp = path;
        temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        Fd file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (file.fd < 0) {
            // Each try takes a new counter value and so a new name. Attempts 0 to 99 may meet a
            // taken name and go on; the next one that does throws.
            if (errno == EEXIST && attempt < 100) continue;
            fail(temp, "cannot create", errno);
        }
        try {
            write_all(file.fd, text, temp);
            if (sync && ::fsync(file.fd) != 0) fail(temp, "cannot flush to disk", errno);
            // Released before closing, so that the destructor cannot close the same number again
            // when this fails. The result counts because some file systems report a failed write
            // only here.
            if (::close(file.release()) != 0) fail(temp, "cannot close", errno);
        } catch (const IoError&) {
            ::unlink(temp.c_str());
            throw;
        }
        return temp;
    }
}

// Looks for the marker anywhere in the name, so a lasting file must not contain it.
bool is_temp_file_name(std::string_view name) { return name.find(".tmp-") != std::string_view::npos; }

void rename_file(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return;
    // Saved now because set_aside changes errno. If the folder cannot be moved, this first error
    // is the one reported; after a move, the rename is tried just once more.
    int error = errno;
    // A folder where a file belongs: moved aside, so that the file can take its place.
    if ((error == EISDIR || error == ENOTEMPTY || error == EEXIST) && set_aside(to)) {
        if (::rename(from.c_str(), to.c_str()) == 0) return;
        error = errno;
    }
    fail(to, "cannot replace", error);
}

void sync_dir(const fs::path& dir) {
    Fd folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) fail(dir, "cannot open the folder to flush it", errno);
    int error = 0;
    // When set, the hook can supply an error in place of a real flush failure; a non-zero result
    // skips fsync.
    if (touchline_folder_flush_fault) error = touchline_folder_flush_fault();
    if (error == 0 && ::fsync(folder.fd) != 0) error = errno;
    if (error != 0 && error != EINVAL) fail(dir, "cannot flush the folder to disk", error);
}

bool create_new_file(const fs::path& path) {
    Fd file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644)};
    // The descriptor closes on return, leaving the empty file behind.
    if (file.fd >= 0) return true;
    if (errno == EEXIST) return false;
    fail(path, "cannot create", errno);
}

void write_file_atomic(const fs::path& path, std::string_view text) { write_file_atomic(path, text, nullptr); }

void write_file_atomic(const fs::path& path, std::string_view text,
                       const std::function<void(const fs::path& temp)>& before_rename) {
    // A bare file name has an empty parent, which could not be opened for flushing.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path temp = write_temp_file(path, text, true);
    // Catches everything, as before_rename may throw any type. The folder flush stays outside: by
    // then the temporary name is gone, and a failure there throws although the new text is already
    // in place.
    try {
        if (before_rename) before_rename(temp);
        rename_file(temp, path);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Without this the rename itself may not survive a power cut.
    sync_dir(dir);
}

namespace {

// Renames without replacing: false when `to` is taken.
bool rename_new(const fs::path& from, const fs::path& to, int& error) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    // Only these two errors mean the flag is unsupported and lead to the fallback; any other, such
    // as a taken name, is final.
    if (error != EINVAL && error != ENOSYS) return false;
#endif
    // A file system without the flag: look first (a race here needs a second game, which
    // the folder's lock keeps out).
    std::error_code ec;
    // Looks at the link itself, so a dangling link also counts as taken.
    if (fs::exists(fs::symlink_status(to, ec))) {
        error = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

}  // namespace

// On failure errno holds the reason, which keep_aside prints. Only a taken name moves on to the
// next number; after 1000 of them it gives up with EEXIST.
std::optional<fs::path> set_aside(const fs::path& path) {
    for (int n = 1; n <= 1000; ++n) {
        fs::path bad = path;
        bad += n == 1 ? std::string(".bad") : "." + std::to_string(n) + ".bad";
        int error = 0;
        if (rename_new(path, bad, error)) return bad;
        if (error != EEXIST && error != ENOTEMPTY) {
            errno = error;
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

std::optional<fs::path> keep_aside(const fs::path& path, std::string_view reason) {
    const std::string name = path.filename().string();
    const std::optional<fs::path> bad = set_aside(path);
    if (bad) {
        log(name + " could not be read (" + std::string(reason) + "); kept aside as " + bad->filename().string());
    } else {
        log(name + " could not be read (" + std::string(reason) + ") nor kept aside: " + std::strerror(errno));
    }
    return bad;
}

}  // namespace tl
