#pragma once
// Sends the game's log lines to stderr and to touchline.log in the data folder.
//
// Each run starts the file anew and keeps the previous run's as touchline.log.1, so the
// log of a run that crashed survives the next start, and two runs with the same seed and
// script leave the same touchline.log. Lines are flushed one by one, so a crash keeps
// everything logged before it. The log is a stream, not a record, and is appended to in
// place rather than replaced like the game's other files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace tl {

class LogFile {
public:
    // Moves dir/touchline.log to touchline.log.1 and opens a new one. When it cannot, the
    // lines go to stderr only, and attach() logs why.
    explicit LogFile(const std::filesystem::path& dir);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Writes the lines `log` already holds, then every new one as it comes. The log must
    // not outlive this file, or must be detached first.
    void attach(Log& log);
    void detach(Log& log);

    void write(std::string_view line);

private:
    std::FILE* file_ = nullptr;
    std::string problem_;
};

}  // namespace tl
