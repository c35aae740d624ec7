#include "platform/io/log_file.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/io/files.h"

namespace tl {

LogFile::LogFile(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / "touchline.log";
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw IoError(path.string() + ": cannot create: " + std::strerror(errno));
}

LogFile::~LogFile() {
    if (file_) std::fclose(file_);
}

void LogFile::attach(Log& log) {
    for (const std::string& line : log.lines()) write(line);
    log.set_sink([this](std::string_view line) { write(line); });
}

void LogFile::detach(Log& log) { log.set_sink(nullptr); }

void LogFile::write(std::string_view line) {
    const int n = static_cast<int>(line.size());
    std::fprintf(stderr, "%.*s\n", n, line.data());
    std::fprintf(file_, "%.*s\n", n, line.data());
    std::fflush(file_);
}

}  // namespace tl
