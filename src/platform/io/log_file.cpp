#include "platform/io/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/io/files.h"

namespace tl {

LogFile::LogFile(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / "touchline.log";
    std::filesystem::path previous = path;
    previous += ".1";
    ::rename(path.c_str(), previous.c_str());  // nothing to keep on a first run
    // O_NOFOLLOW: a planted link must not make the log overwrite another file; O_NONBLOCK
    // and the check after it: nor may a FIFO or a device hold up the start or take the lines.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
        problem_ = path.string() + ": cannot create: it is not a plain file";
    }
    if (fd >= 0 && ::ftruncate(fd, 0) == 0) file_ = ::fdopen(fd, "w");
    if (!file_) {
        // A folder the game cannot write to must not stop it: the log goes to stderr, and
        // the first save tells the player.
        if (problem_.empty()) problem_ = path.string() + ": cannot create: " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
    }
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

void LogFile::attach(Log& log) {
    for (const std::string& line : log.lines()) write(line);
    log.set_sink([this](std::string_view line) { write(line); });
    if (!problem_.empty()) log.write(problem_);
}

void LogFile::detach(Log& log) { log.set_sink(nullptr); }

void LogFile::write(std::string_view line) {
    const int n = static_cast<int>(line.size());
    std::fprintf(stderr, "%.*s\n", n, line.data());
    if (!file_) return;
    std::fprintf(file_, "%.*s\n", n, line.data());
    std::fflush(file_);
}

}  // namespace tl
