#include "platform/io/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace tl {

namespace fs = std::filesystem;

namespace {

const char* non_empty(const char* value) { return value && *value ? value : nullptr; }

[[noreturn]] void fail(const fs::path& path, std::string_view what, int error) {
    throw IoError(path.string() + ": " + std::string(what) + ": " + std::strerror(error));
}

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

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

std::string read_text_file(const fs::path& path) {
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) fail(path, "cannot read", errno);
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot read", errno);
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

void write_file_atomic(const fs::path& path, std::string_view text) { write_file_atomic(path, text, nullptr); }

void write_file_atomic(const fs::path& path, std::string_view text,
                       const std::function<void(const fs::path& temp)>& before_rename) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // One writer per folder (the game has one thread), so a fixed name is enough; a temp
    // file left by a crash is simply overwritten by the next write.
    fs::path temp = path;
    temp += ".tmp";

    Fd file{::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) fail(temp, "cannot create", errno);
    try {
        write_all(file.fd, text, temp);
        if (::fsync(file.fd) != 0) fail(temp, "cannot flush to disk", errno);
        if (::close(file.release()) != 0) fail(temp, "cannot close", errno);
        if (before_rename) before_rename(temp);
        if (::rename(temp.c_str(), path.c_str()) != 0) fail(path, "cannot replace", errno);
    } catch (const IoError&) {
        ::unlink(temp.c_str());
        throw;
    }

    // Without this the rename itself may not survive a power cut. The new file is in place
    // already, so a folder that cannot be flushed (some file systems refuse) is no error.
    Fd folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd >= 0) ::fsync(folder.fd);
}

fs::path keep_aside(const fs::path& path, std::string_view reason) {
    fs::path bad = path;
    bad += ".bad";
    const std::string name = path.filename().string();
    if (::rename(path.c_str(), bad.c_str()) != 0) {
        log(name + " could not be read (" + std::string(reason) + ") nor kept aside: " + std::strerror(errno));
    } else {
        log(name + " could not be read (" + std::string(reason) + "); kept aside as " + bad.filename().string());
    }
    return bad;
}

}  // namespace tl
