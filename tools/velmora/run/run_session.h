#pragma once
// One run of the game, headless, from launch: the rules loaded as the first scene does, the loading hub
// into the course, then frames at the fixed dt with no drawing kept, the player looking before every
// frame, until the run ends (docs/runner.md): the rewards screen has granted (cleared), the player gave
// up or left the stage (defeated), the time limit passed (timed out), or, when asked, the battle's first
// frame has run (stopped at battle). The clock is the driver's manual one.
//
// A campaign run (`campaign` set) goes from the rules through the hub to the stage map instead, and
// plays until CampaignTally stops it or the time limit passes; the player's waits away from the game
// (the clock moved on further than the frames it ran) are counted.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "run/campaign_summary.h"
#include "run/run_summary.h"
#include "testing/headless_app.h"

class RunPlayer;
class Screenshots;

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
    // A campaign run to this room number; 0 for a run of `course`. `roomNumbers` names each course's.
    int campaign = 0;
    std::map<std::string, int> roomNumbers;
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
    // The campaign run; false when the launch failed.
    bool playCampaign(CampaignSummary& summary);

    // Every touch handed to the game, with its frame.
    const std::vector<velmora_testing::TouchRecord>& touches() const { return touches_; }
    // The pictures that could not be written.
    const std::vector<std::string>& pictureFailures() const { return pictureFailures_; }
    int picturesTaken() const { return picturesTaken_; }

  private:
    // Launches the game with `firstScene` and hooks the touches; false when the launch failed.
    bool launch(AppDelegate::SceneFactory firstScene);
    // The frame that ends the run by the time limit.
    unsigned long long lastFrame() const;
    // The step of the player and the frame after it; the clock seconds they took beyond that frame (the
    // player waited away from the game).
    double stepAndRun();
    // The frame loop both runs share, with the tally's looks and the pictures, up to the summary's
    // common figures. Before every step `ended` is asked, with whether the time limit has come (the
    // run's own ends go first; the loop ends at the limit whatever it answers); after the step
    // `afterStep`, with the seconds the player was away, takes the tally's look.
    template <typename Tally, typename Summary>
    void playOut(Tally& tally, Summary& summary, const std::function<bool(bool timeUp)>& ended,
                 const std::function<void(double away)>& afterStep);
    void takeLastPicture(Screenshots& pictures);
    // The totals every summary ends with: touches, frames, times and the save's digest.
    void fillRunFigures(RunTotals& totals) const;

    SessionSetup setup_;
    RunPlayer& player_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<velmora_testing::HeadlessApp> app_;
    std::vector<velmora_testing::TouchRecord> touches_;
    std::vector<std::string> pictureFailures_;
    int picturesTaken_ = 0;
    int touchesBegun_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
};
