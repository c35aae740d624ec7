// The crash and fault points of the data folder's writes, for the test build only (the
// game's own binary has none; see platform/io/save_faults.h). Both are driven by the
// environment, so a test sets them for the process it starts, or for itself:
//   TOUCHLINE_SAVE_KILL_STEP=N     the N-th write or rename of the process's saves is
//                                  where it dies, as a power cut or kill -9 would strike;
//   TOUCHLINE_FAIL_FOLDER_FLUSH=N  the N-th flush of a folder after the variable is set (or
//                                  changed) fails with EIO, and every one after it.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/io/save_faults.h"

extern "C" void touchline_save_step() {
    static const long kill_at = [] {
        const char* v = std::getenv("TOUCHLINE_SAVE_KILL_STEP");
        return v ? std::strtol(v, nullptr, 10) : 0L;
    }();
    static std::atomic<long> steps{0};
    if (kill_at > 0 && ++steps == kill_at) ::kill(::getpid(), SIGKILL);
}

extern "C" int touchline_folder_flush_fault() {
    // Read at every flush: an in-process test sets it around one save.
    static std::string last;
    static long flushes = 0;
    const char* v = std::getenv("TOUCHLINE_FAIL_FOLDER_FLUSH");
    const std::string now = v ? v : "";
    if (now != last) {
        last = now;
        flushes = 0;
    }
    const long from = std::strtol(now.c_str(), nullptr, 10);
    return from > 0 && ++flushes >= from ? EIO : 0;
}
