/*
 * Plays numbered jobs on threads and hands their results to the thread that asked for them. In the
 * threaded case workers do not call `finished` or `ticked` themselves: they queue messages under
 * one mutex, which also guards `running` and `failure`, and the calling thread drains the queue.
 * Once all workers have left and the queue is empty, the threads are joined, and a failure or a
 * shortfall is thrown.
 */
#include "sim/workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

void run_jobs(size_t jobs, int workers, const JobCallbacks& callbacks) {
    // An exception leaves this branch with its own type, while the threaded path passes on only
    // its text.
    if (workers <= 1) {
        const JobRunner play = callbacks.startWorker();
        const JobTick tick = [&] {
            if (callbacks.ticked) callbacks.ticked();
        };
        for (size_t i = 0; i < jobs; ++i) callbacks.finished(i, play(i, tick));
        return;
    }

    // What the workers hand over, drained by the calling thread.
    struct Message {
        bool tick;
        size_t job;
        std::string result;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Message> inbox;
    int running = workers;
    std::string failure;
    // Ticks and results share one queue, so a job's ticks are handed over before its result.
    auto post = [&](Message m) {
        const std::lock_guard lock(mutex);
        inbox.push_back(std::move(m));
        changed.notify_one();
    };

    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) {
        // `w` is copied because the loop goes on changing it.
        threads.emplace_back([&, w] {
            try {
                const JobRunner play = callbacks.startWorker();
                const JobTick tick = [&] { post({true, 0, {}}); };
                // With 3 workers and 8 jobs, worker 1 plays jobs 1, 4 and 7.
                for (size_t i = static_cast<size_t>(w); i < jobs; i += static_cast<size_t>(workers)) {
                    std::string result = play(i, tick);
                    post({false, i, std::move(result)});
                }
            } catch (const std::exception& e) {
                // Only the first failure is kept. This lock ends with the handler, before the next
                // one is taken; a thread must not lock a std::mutex twice.
                const std::lock_guard lock(mutex);
                if (failure.empty()) failure = e.what();
            }
            const std::lock_guard lock(mutex);
            // Comes after the worker's last message, so zero running and an empty inbox mean that
            // nothing more can arrive.
            --running;
            changed.notify_one();
        });
    }

    size_t done = 0;
    {
        std::unique_lock lock(mutex);
        while (running > 0 || !inbox.empty()) {
            changed.wait(lock, [&] { return running == 0 || !inbox.empty(); });
            while (!inbox.empty()) {
                Message m = std::move(inbox.front());
                inbox.pop_front();
                // The callback runs unlocked, so workers can go on posting meanwhile.
                lock.unlock();
                if (m.tick) {
                    if (callbacks.ticked) callbacks.ticked();
                } else {
                    callbacks.finished(m.job, m.result);
                    ++done;
                }
                lock.lock();
            }
        }
    }
    for (std::thread& t : threads) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    if (done != jobs)
        throw std::runtime_error("a worker stopped early (" + std::to_string(done) + " of " + std::to_string(jobs) +
                                 " jobs done)");
}
