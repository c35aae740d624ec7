#include "platform/io/analytics_client.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace tl {

std::string AnalyticsClient::now_iso8601() const {
    int64_t millis;
    if (simulated_clock_) {
        // 2000-01-01T00:00:00Z plus the run's unscaled time.
        millis = 946684800000LL + static_cast<int64_t>(std::llround(engine().time().unscaled_time * 1000.0));
    } else {
        millis = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    }
    // Seconds go to gmtime_r and the remainder is printed as milliseconds: a simulated time of 1.5
    // ends in 00:00:01.500Z.
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis % 1000));
    return buf;
}

void AnalyticsClient::report(const std::string& event, nlohmann::json params) {
    nlohmann::ordered_json line;
    line["event"] = event;
    // Absent parameters become an empty object instead of null.
    line["params"] = params.is_null() ? nlohmann::json::object() : std::move(params);
    line["time"] = now_iso8601();
    buffer_.push_back(line.dump());
}

bool AnalyticsClient::flush() {
    // Without a data folder the events stay in memory.
    if (buffer_.empty() || data_dir_.empty()) return true;
    std::string lines;
    for (const auto& l : buffer_) lines += l + "\n";
    const std::filesystem::path path = file();
    std::string text;
    try {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
        if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) + lines.size() > kMaxFileBytes) {
            // Full: it becomes analytics.jsonl.1 (replacing the one before), as the log does.
            std::filesystem::path previous = path;
            previous += ".1";
            rename_file(path, previous);
        } else if (std::filesystem::exists(status)) {
            try {
                text = read_own_file(path, kMaxFileBytes);
                if (!text.empty() && text.back() != '\n') text += '\n';
            } catch (const IoError& e) {
                // A link, a FIFO, a device: never followed or waited on, and never replaced unseen.
                std::string why = e.what();
                if (const std::string prefix = path.string() + ": "; why.starts_with(prefix)) why.erase(0, prefix.size());
                keep_aside(path, why);
            }
        }
        text += lines;
        // The file only ever grows by whole lines and is replaced atomically; it is a record of
        // events, not of play, so it is not flushed to disk on its own.
        rename_file(write_temp_file(path, text, false), path);
    } catch (const IoError& e) {
        log(std::string("analytics: ") + e.what());
        return false;
    }
    buffer_.clear();
    return true;
}

}  // namespace tl
