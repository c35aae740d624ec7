#pragma once
// The game's log: plain lines without levels. Each line goes to the engine's record
// (dump-state shows it) and to whatever sink the app installed (stderr, touchline.log).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class Log {
public:
    void write(std::string_view line);
    const std::vector<std::string>& lines() const { return lines_; }
    void set_sink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

private:
    std::vector<std::string> lines_;
    std::function<void(std::string_view)> sink_;
};

// Writes a line to the running engine's log (or to stderr when none runs).
void log(std::string_view line);

}  // namespace tl
