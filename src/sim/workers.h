#pragma once
// Jobs played side by side in worker processes, one per core: the game keeps one of each
// controller per process in its static `instance` fields and runs on one thread, so
// processes, not threads, are what can play side by side. The simulators above this know
// nothing of how: they hand over numbered jobs and hear each result by its number.
#include <cstddef>
#include <functional>
#include <string>

// Reports a step of a job that is still going (a match of a long career): the progress
// bar moves before the job is done.
using JobTick = std::function<void()>;
// Plays job number `job` and returns its result as bytes.
using JobRunner = std::function<std::string(size_t job, const JobTick& tick)>;

struct JobCallbacks {
    // Called once in each worker before its first job: builds that worker's game (a bot
    // is costly to make and plays many jobs).
    std::function<JobRunner()> startWorker;
    // Called in this process for every finished job, in the order they finish.
    std::function<void(size_t job, const std::string& result)> finished;
    // Called in this process for every tick of any job.
    std::function<void()> ticked;
};

// Runs jobs 0 .. jobs-1; worker w plays every `workers`-th job from w, so a job's result
// never depends on the number of workers. With one worker everything runs in this
// process. Throws std::runtime_error when a worker cannot start or stops early.
void run_jobs(size_t jobs, int workers, const JobCallbacks& callbacks);
