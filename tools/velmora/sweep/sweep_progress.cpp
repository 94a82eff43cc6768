/*
 * Shows the sweep's progress in one of two ways, fixed at construction: each reporting method
 * writes for a terminal or for a log and returns without output in the other case. Terminal output
 * goes through one redraw, which notes that a line is left open until it is finished.
 */
#include "sweep/sweep_progress.h"

#include <cstdio>

namespace {
constexpr int kBarWidth = 30;
}  // namespace

void SweepProgress::redraw(const std::string& line) {
    // Back to the start of the line, and clear it.
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    lineOpen_ = true;
}

void SweepProgress::playingThroughTheMap(const std::string& course) {
    if (terminal_) redraw("start saves: playing the campaign to " + course + " through the stage map");
}

void SweepProgress::startSaveBuilt(const std::string& course, int attempts, bool cleared) {
    if (terminal_) return;
    std::fprintf(stderr, "velmora: sweep: %s %s after %i tr%s through the stage map\n", course.c_str(),
                 cleared ? "cleared for the next stage's start save" : "not cleared", attempts,
                 attempts == 1 ? "y" : "ies");
}

void SweepProgress::runEnded(int done, int total) {
    // A total of zero would divide by zero below.
    if (!terminal_ || total == 0) return;
    // Integer division rounds down, so the bar is full only when the last run has ended: 7 of 20
    // runs fill 10 of the 30 places.
    const int filled = done * kBarWidth / total;
    redraw("[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "] " +
           std::to_string(done) + "/" + std::to_string(total) + " runs");
}

void SweepProgress::stageFinished(const std::string& course, int runs) {
    if (terminal_) return;
    std::fprintf(stderr, "velmora: sweep: %s done, %i runs\n", course.c_str(), runs);
}

void SweepProgress::finish() {
    // Makes a second call harmless, such as the destructor's after an explicit one.
    if (!lineOpen_) return;
    std::fprintf(stderr, "\n");
    lineOpen_ = false;
}
