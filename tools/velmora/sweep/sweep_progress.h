#pragma once
// What the sweep says on stderr while it works: on a terminal one line redrawn in place (a bar of the
// runs done), elsewhere (a log, a pipe) a plain line per start save built and per stage finished.

#include <string>

class SweepProgress {
  public:
    explicit SweepProgress(bool terminal) : terminal_(terminal) {}
    ~SweepProgress() { finish(); }
    SweepProgress(const SweepProgress&) = delete;
    SweepProgress& operator=(const SweepProgress&) = delete;

    // Playing the campaign for the start saves through the map up to `course`, and its end.
    void playingThroughTheMap(const std::string& course);
    void startSaveBuilt(const std::string& course, int attempts, bool cleared);
    // One child run more has ended.
    void runEnded(int done, int total);
    void stageFinished(const std::string& course, int runs);
    // Ends the redrawn line, so what follows starts on a line of its own.
    void finish();

  private:
    void redraw(const std::string& line);

    bool terminal_;
    bool lineOpen_ = false;
};
