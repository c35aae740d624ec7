#pragma once
// A bar on the terminal for the simulators, redrawn in place at most a hundred times and
// wiped when it goes.
#include <algorithm>
#include <cstdio>

class ProgressBar {
public:
    explicit ProgressBar(const char* unit = "matches") : unit_(unit) {}
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void operator()(long done, long total) {
        const int step = static_cast<int>(100 * done / std::max(1L, total));
        if (step == last_) return;
        last_ = step;
        constexpr int kWidth = 40;
        const int filled = step * kWidth / 100;
        std::fprintf(stderr, "\r  [%.*s%*s] %ld/%ld %s", filled, "########################################",
                     kWidth - filled, "", done, total, unit_);
        std::fflush(stderr);
    }
    ~ProgressBar() {
        if (last_ >= 0) std::fprintf(stderr, "\r\033[K");
    }

private:
    const char* unit_;
    int last_ = -1;
};
