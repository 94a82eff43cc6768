#pragma once
// Runs work in a child process and reads back what the kernel measured of it: its wall time and its peak
// resident memory (wait4's rusage). A child starts with a clean process, so its peak is the work's own
// and not what earlier iterations of a benchmark left in the parent.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace bench_support {

struct ChildRun {
    bool started = false;
    // The exit status, or -1 when the child did not exit by itself (a signal).
    int exitStatus = -1;
    double wallSeconds = 0.0;
    double peakResidentMegabytes = 0.0;
};

namespace detail {

inline ChildRun waitForChild(pid_t child, std::chrono::steady_clock::time_point start) {
    ChildRun run;
    run.started = true;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives the peak in kilobytes.
    run.peakResidentMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

}  // namespace detail

// Starts the program at `path` with `arguments` (the program's name first), its output thrown away.
inline ChildRun runProgram(const std::string& path, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return ChildRun{};
    return detail::waitForChild(child, start);
}

// Runs `work` in a forked child, which exits with what it returns.
inline ChildRun runForked(const std::function<int()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return ChildRun{};
    if (child == 0) _exit(work());
    return detail::waitForChild(child, start);
}

}  // namespace bench_support
