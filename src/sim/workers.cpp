#include "sim/workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// A message down a worker's pipe: a finished job with its result, or a tick.
struct Header {
    uint32_t job;
    uint32_t size;  // bytes of result that follow; kTick: a tick, nothing follows
};
constexpr uint32_t kTick = UINT32_MAX;

bool write_all(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A worker: its own game, every `stride`-th job from `first`, each result down `out`.
[[noreturn]] void work(int out, size_t jobs, size_t first, size_t stride, const JobCallbacks& callbacks) {
    int status = 0;
    try {
        const JobRunner play = callbacks.startWorker();
        bool ok = true;
        const JobTick tick = [&] {
            const Header h{0, kTick};
            ok = ok && write_all(out, &h, sizeof h);
        };
        for (size_t i = first; i < jobs && ok; i += stride) {
            const std::string result = play(i, tick);
            const Header h{static_cast<uint32_t>(i), static_cast<uint32_t>(result.size())};
            ok = ok && write_all(out, &h, sizeof h) && write_all(out, result.data(), result.size());
        }
        if (!ok) status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "touchline simulate: %s\n", e.what());
        status = 1;
    }
    close(out);
    std::fflush(stderr);
    _exit(status);  // the parent's buffers and exit handlers are not the worker's
}

}  // namespace

void run_jobs(size_t jobs, int workers, const JobCallbacks& callbacks) {
    if (workers <= 1) {
        const JobRunner play = callbacks.startWorker();
        const JobTick tick = [&] {
            if (callbacks.ticked) callbacks.ticked();
        };
        for (size_t i = 0; i < jobs; ++i) callbacks.finished(i, play(i, tick));
        return;
    }

    std::fflush(stdout);
    std::fflush(stderr);
    struct Worker {
        pid_t pid;
        int fd;
        std::vector<char> pending;
    };
    std::vector<Worker> running;
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        const pid_t pid = fork();
        if (pid < 0) throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        if (pid == 0) {
            close(fds[0]);
            for (const Worker& other : running) close(other.fd);
            work(fds[1], jobs, static_cast<size_t>(w), static_cast<size_t>(workers), callbacks);
        }
        close(fds[1]);
        running.push_back({pid, fds[0], {}});
    }

    size_t done = 0;
    size_t open = running.size();
    std::vector<pollfd> polls;
    while (open > 0) {
        polls.clear();
        for (const Worker& w : running)
            if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("lost the workers: ") + std::strerror(errno));
        }
        for (Worker& w : running) {
            if (w.fd < 0) continue;
            bool ready = false;
            for (const pollfd& p : polls)
                if (p.fd == w.fd && p.revents) ready = true;
            if (!ready) continue;
            char buf[65536];
            const ssize_t n = read(w.fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.insert(w.pending.end(), buf, buf + n);
            size_t used = 0;
            while (used + sizeof(Header) <= w.pending.size()) {
                Header h;
                std::memcpy(&h, w.pending.data() + used, sizeof h);
                if (h.size == kTick) {
                    used += sizeof h;
                    if (callbacks.ticked) callbacks.ticked();
                    continue;
                }
                if (used + sizeof h + h.size > w.pending.size()) break;
                const char* body = w.pending.data() + used + sizeof h;
                if (h.job < jobs) callbacks.finished(h.job, std::string(body, h.size));
                ++done;
                used += sizeof h + h.size;
            }
            w.pending.erase(w.pending.begin(), w.pending.begin() + static_cast<long>(used));
        }
    }

    bool failed = false;
    for (const Worker& w : running) {
        int status = 0;
        while (waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    if (failed || done != jobs)
        throw std::runtime_error("a worker stopped early (" + std::to_string(done) + " of " + std::to_string(jobs) +
                                 " jobs done)");
}
