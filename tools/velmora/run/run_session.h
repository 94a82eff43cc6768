#pragma once
// One run of the game, headless, from launch: the rules loaded as the first scene does, the loading hub
// into the course, then frames at the fixed dt with no drawing kept, the player looking before every
// frame, until the run ends (docs/runner.md): the rewards screen has granted (cleared), the player gave
// up or left the stage (defeated), the time limit passed (timed out), or, when asked, the battle's first
// frame has run (stopped at battle). The clock is the driver's manual one.

#include <memory>
#include <string>
#include <vector>

#include "run/run_summary.h"
#include "testing/headless_app.h"

class AppDelegate;
class RunPlayer;

struct SessionSetup {
    std::string assetsFolder;
    std::string dataFolder;
    std::string course;
    long seed = 1;
    // The time scale while the battle runs at its normal speed.
    float speed = 1.f;
    // Game seconds from launch.
    double seconds = 3600.0;
    // A replay's end frame, which takes the place of `seconds`; 0 for none.
    unsigned long long endFrame = 0;
    bool echoLog = true;
    bool stopAtBattle = false;
    std::string screenshotFolder;
    double shotEvery = 0.0;
};

class RunSession {
  public:
    RunSession(SessionSetup setup, RunPlayer& player);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // Plays the run and fills the summary (all but the policy, which only the caller knows); false when
    // the launch failed.
    bool play(RunSummary& summary);

    // Every touch handed to the game, with its frame.
    const std::vector<velmora_testing::TouchRecord>& touches() const { return touches_; }
    // The pictures that could not be written.
    const std::vector<std::string>& pictureFailures() const { return pictureFailures_; }
    int picturesTaken() const { return picturesTaken_; }

  private:
    SessionSetup setup_;
    RunPlayer& player_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<velmora_testing::HeadlessApp> app_;
    std::vector<velmora_testing::TouchRecord> touches_;
    std::vector<std::string> pictureFailures_;
    int picturesTaken_ = 0;
};
