#pragma once
// Jobs played side by side on worker threads, one per core, each worker with a game of
// its own: an engine is explicit (its handles carry it), and the game keeps one of each
// controller per thread in its static `instance` fields. The simulators above this know
// nothing of how: they hand over numbered jobs and hear each result by its number.
#include <cstddef>
#include <functional>
#include <string>

// Reports a step of a job that is still going (a minute of a long career): the progress
// bar moves before the job is done. Safe to call from the worker's own thread.
using JobTick = std::function<void()>;
// Plays job number `job` and returns its result as bytes.
using JobRunner = std::function<std::string(size_t job, const JobTick& tick)>;

struct JobCallbacks {
    // Called once on each worker's thread before its first job: builds that worker's game
    // (a bot is costly to make and plays many jobs).
    std::function<JobRunner()> startWorker;
    // Called on the calling thread for every finished job, in the order they finish.
    std::function<void(size_t job, const std::string& result)> finished;
    // Called on the calling thread for every tick of any job.
    std::function<void()> ticked;
};

// Runs jobs 0 .. jobs-1; worker w plays every `workers`-th job from w, so a job's result
// never depends on the number of workers. With one worker everything runs on the calling
// thread. Throws std::runtime_error when a worker fails.
void run_jobs(size_t jobs, int workers, const JobCallbacks& callbacks);
