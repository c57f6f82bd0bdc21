/*
 * Starts child processes with posix_spawn and collects them with wait4, all from the calling
 * thread. runAll keeps a map from process id to job index and start time: it fills the free slots,
 * waits for a child to end, copies its status and resource usage into that job's result and goes
 * round again. The results are sized up front, so jobs may end in any order.
 */
#include "runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace balance {
namespace {

using Clock = std::chrono::steady_clock;

struct Running {
    std::size_t index;
    Clock::time_point started;
    bool killed = false;
};

// This process's environment with `extra` (NAME=value) overriding variables of the same name.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
    // The extra entries go in first; an inherited variable is then appended unless one of them
    // starts with its name and "=". Comparing the "=" too keeps PATH from being overridden by
    // PATHS=x.
    std::vector<std::string> out = extra;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool overridden = false;
        for (const auto& x : extra)
            overridden |= x.compare(0, name.size() + 1, name + "=") == 0;
        if (!overridden) out.push_back(entry);
    }
    return out;
}

// The result borrows the strings' buffers, so they must outlive it and stay unmodified. The
// closing null marks the end of the array, as posix_spawn expects.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const auto& s : strings)
        out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

} // namespace

std::string JobResult::reason() const {
    if (!started) return "could not start: " + startError;
    // Tested before the signal, because a job stopped at the limit dies of SIGKILL and would
    // otherwise be reported as killed by signal 9.
    if (timedOut) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", timeLimit);
        return std::string("timed out after ") + limit + " s";
    }
    if (signal) return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return "exit status " + std::to_string(exitCode);
}

std::vector<JobResult> runAll(const std::vector<Job>& jobs, int parallel,
                              const std::vector<std::string>& environment, double timeoutSeconds,
                              const std::function<void(std::size_t)>& done) {
    std::vector<JobResult> results(jobs.size());
    const auto env = mergedEnvironment(environment);
    auto envp = pointers(env);
    std::map<pid_t, Running> running;
    std::size_t next = 0;
    // With no slot at all nothing would ever start, and the outer loop would spin for ever.
    if (parallel < 1) parallel = 1;

    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && int(running.size()) < parallel) {
            const std::size_t i = next++;
            const Job& job = jobs[i];
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, job.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0644);
            // Standard error duplicates the already opened log, so both streams share one file
            // offset and don't overwrite each other. This must follow the open of descriptor 1.
            posix_spawn_file_actions_adddup2(&actions, 1, 2);
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            auto argv = pointers(job.argv);
            pid_t pid = 0;
            const auto started = Clock::now();
            const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
            posix_spawn_file_actions_destroy(&actions);
            // posix_spawn returns the error number itself. A job that fails here takes no slot, so
            // the loop goes straight on to the next one.
            if (error != 0) {
                results[i].started = false;
                results[i].startError = job.argv[0] + ": " + std::strerror(error);
                if (done) done(i);
                continue;
            }
            running[pid] = {i, started};
        }
        if (running.empty()) continue;
        int status = 0;
        struct rusage usage {};
        // Without a limit this blocks until a child ends; with one it returns 0 at once when none
        // has, so that the elapsed times can be checked.
        const pid_t pid = wait4(-1, &status, timeoutSeconds > 0 ? WNOHANG : 0, &usage);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break; // no children left that we know of
        }
        if (pid == 0) { // none has ended yet: stop those past the limit, look again shortly
            const auto now = Clock::now();
            // A killed child stays in the map until wait4 collects it on a later round; the flag
            // keeps it from being signalled again.
            for (auto& [child, run] : running)
                if (!run.killed &&
                    std::chrono::duration<double>(now - run.started).count() > timeoutSeconds) {
                    kill(child, SIGKILL);
                    run.killed = true;
                }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        JobResult& r = results[it->second.index];
        r.wallSeconds = std::chrono::duration<double>(Clock::now() - it->second.started).count();
        r.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
        r.timedOut = it->second.killed;
        r.timeLimit = timeoutSeconds;
        // Copied out because erasing the entry invalidates the iterator, and the callback runs
        // after the slot is free.
        const std::size_t index = it->second.index;
        running.erase(it);
        if (done) done(index);
    }
    return results;
}

std::string lastLine(const std::string& path) {
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    return last;
}

} // namespace balance
