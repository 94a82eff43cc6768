/*
 * Keeps a pool of child processes of this executable going and hands each one's end to a callback.
 * runChildren starts runs through spawn until `jobs` are alive, then blocks in waitpid for
 * whichever ends first, and endOf turns the wait status into a ChildEnd. The `running` map leads
 * from a pid back to the run's index. Callbacks run on the calling thread, so no new child starts
 * until one returns.
 */
#include "sweep/child_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace {

constexpr const char* kSelf = "/proc/self/exe";

// Starts the child with its output in its file and nothing to read; its pid, or -1 with the reason.
pid_t spawn(const ChildRun& run, std::string& failure) {
    std::vector<std::string> words{"velmora"};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    // The pointers lead into the strings of `words`, so it must not grow or go away before
    // posix_spawn returns.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.outputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added: stdout has to be the output file before
    // stderr is made a copy of it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, kSelf, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (result != 0) {
        failure = std::string("the child run could not be started: ") + std::strerror(result);
        return -1;
    }
    return pid;
}

ChildEnd endOf(int status) {
    ChildEnd end;
    if (WIFEXITED(status)) {
        end.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.failure = std::string("the child run was ended by signal ") + strsignal(WTERMSIG(status));
    }
    return end;
}

}  // namespace

void runChildren(const std::vector<ChildRun>& runs, int jobs,
                 const std::function<void(size_t index, const ChildEnd& end)>& ended) {
    std::map<pid_t, size_t> running;
    size_t next = 0;
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            ChildEnd end;
            const pid_t pid = spawn(runs[next], end.failure);
            // A run that fails to start is reported at once and takes no slot, so the loop goes on
            // to the next.
            if (pid < 0) {
                ended(next++, end);
                continue;
            }
            running[pid] = next++;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            const int waitError = errno;
            if (waitError == EINTR) continue;
            // No child left to wait for: every one still listed is lost.
            for (const auto& entry : running) {
                ChildEnd end;
                end.failure =
                    std::string("the child run could not be waited for: ") + std::strerror(waitError);
                ended(entry.second, end);
            }
            running.clear();
            continue;
        }
        const auto found = running.find(pid);
        // Waiting on -1 reaps whichever child of the process ends, so a pid the pool did not start
        // is passed over.
        if (found == running.end()) continue;
        const size_t index = found->second;
        running.erase(found);
        ended(index, endOf(status));
    }
}

ChildEnd runChild(const ChildRun& run) {
    ChildEnd result;
    runChildren({run}, 1, [&result](size_t, const ChildEnd& end) { result = end; });
    return result;
}
