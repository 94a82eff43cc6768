#pragma once
// Runs of this same executable as child processes, several at once: each gets its own command line and
// a file for what it prints, and the pool tells of each as it ends.

#include <functional>
#include <string>
#include <vector>

struct ChildRun {
    // The runner's arguments (after the program's name).
    std::vector<std::string> arguments;
    // Where the child's stdout and stderr go.
    std::string outputFile;
};

struct ChildEnd {
    // The exit status, or -1 when it could not be started or ended by a signal.
    int exitStatus = -1;
    // Why it did not run or end by itself; empty otherwise.
    std::string failure;
};

// Runs every run, at most `jobs` at once, each as /proc/self/exe; `ended(index, end)` is called for each
// as it ends, in the order they end. Returns when all have ended.
void runChildren(const std::vector<ChildRun>& runs, int jobs,
                 const std::function<void(size_t index, const ChildEnd& end)>& ended);

// One child, waited for.
ChildEnd runChild(const ChildRun& run);
