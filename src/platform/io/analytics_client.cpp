/*
 * Turns each event into a line of JSON text held in memory, stamped when it is reported rather
 * than when it is written. flush then rewrites the whole file as its old text plus the buffered
 * lines, so its cost grows with the file.
 */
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
    std::string text;
    std::error_code ec;
    try {
        // The file only ever grows by whole lines; it is replaced atomically like every file.
        if (std::filesystem::exists(file(), ec)) {
            text = read_text_file(file());
            // An unfinished last line is closed first, so a new event is not joined to it.
            if (!text.empty() && text.back() != '\n') text += '\n';
        }
        for (const auto& l : buffer_) text += l + "\n";
        write_file_atomic(file(), text);
    } catch (const IoError& e) {
        log(std::string("analytics: ") + e.what());
        return false;
    }
    // Reached only after the write succeeded; after a failure the next flush tries the same lines
    // again.
    buffer_.clear();
    return true;
}

}  // namespace tl
