#pragma once
// A local analytics client: events are buffered in memory and appended to
// analytics.jsonl in the data folder when flushed, one JSON object a line:
//   {"event": NAME, "params": {...}, "time": ISO-8601}
// A file that would grow past kMaxFileBytes becomes analytics.jsonl.1 (replacing the one
// before) and a new one starts; a link, a FIFO or anything else that is not a plain file is
// kept aside unread. Nothing is sent over a network. Headless runs use a simulated clock
// that starts at 2000-01-01T00:00:00Z and advances with the frames, so repeated runs write
// the same file.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/service.h"

namespace tl {

class AnalyticsClient : public Service {
public:
    static constexpr size_t kMaxFileBytes = 1 << 20;

    AnalyticsClient(std::filesystem::path data_dir, bool simulated_clock)
        : data_dir_(std::move(data_dir)), simulated_clock_(simulated_clock) {}

    bool available() const { return true; }
    void report(const std::string& event, nlohmann::json params);
    // Appends the buffered events to the file; false (and the events kept) if it fails.
    bool flush();
    size_t buffered() const { return buffer_.size(); }
    std::filesystem::path file() const { return data_dir_ / "analytics.jsonl"; }

private:
    std::string now_iso8601() const;
    std::filesystem::path data_dir_;
    bool simulated_clock_;
    std::vector<std::string> buffer_;  // one line each, already formatted
};

}  // namespace tl
