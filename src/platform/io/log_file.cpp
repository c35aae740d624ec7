#include "platform/io/log_file.h"

#include <fcntl.h>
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
    // O_NOFOLLOW: a planted link must not make the log overwrite another file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) file_ = ::fdopen(fd, "w");
    if (!file_) {
        // A folder the game cannot write to must not stop it: the log goes to stderr, and
        // the first save tells the player.
        problem_ = path.string() + ": cannot create: " + std::strerror(errno);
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
