// Runs many programs side by side, a fixed number at a time, each with its output going to
// a log file, and tells how each one ended.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace balance {

struct Job {
    std::vector<std::string> argv; // argv[0] is the program's path
    std::string log;               // standard output and error go here
};

struct JobResult {
    int exitCode = -1; // when it exited
    int signal = 0;    // when a signal ended it
    bool started = true;
    bool timedOut = false;  // killed for running past the time limit
    std::string startError; // why it could not be started
    double wallSeconds = 0;
    double cpuSeconds = 0; // user and system time of the program
    double timeLimit = 0;
    bool ok() const { return started && signal == 0 && exitCode == 0; }
    // "exit status 3", "killed by signal 11 (Segmentation fault)", "could not start …",
    // "timed out after 300 s".
    std::string reason() const;
};

// Runs every job, at most `parallel` at once, with `environment` added to this process's
// own; a job still running `timeoutSeconds` of wall time after its start (0: never) is
// killed. Results in the order of `jobs`; `done(i)` is called as job i ends.
std::vector<JobResult> runAll(const std::vector<Job>& jobs, int parallel,
                              const std::vector<std::string>& environment, double timeoutSeconds = 0,
                              const std::function<void(std::size_t)>& done = {});

// The last non-empty line of a log file (empty when there is none).
std::string lastLine(const std::string& path);

} // namespace balance
