#pragma once
// Keeps a campaign run's figures: each entry into a stage from the map is one try, tallied by its own
// RunTally from the map to the map again; a try that reached the rewards screen clears its stage, one
// that came back otherwise is lost. The chapters the reader opened (its "MangaScene: Name -> " line) and
// the conversations that came up (each a scene of its own, named by the lookup's "Dialogue with name: "
// line before it) are listed in order. The run stops once the goal stage is cleared and the map is back,
// or when a stage is lost kTriesInARow times in a row. Like RunTally it reads the game, never the player.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "run/campaign_summary.h"
#include "run/run_tally.h"

namespace velmora_testing {
class HeadlessApp;
}

// Tries of one stage before the run stops, as the sweep's chain replays a stage.
constexpr int kTriesInARow = 5;

class CampaignTally {
  public:
    // `roomNumbers`: the room number of each course; `goal` the room number to clear.
    CampaignTally(velmora_testing::HeadlessApp& app, std::map<std::string, int> roomNumbers, int goal);
    ~CampaignTally();

    // After launch.
    void begin();
    // After one or more frames.
    void observe();
    // A wait away from the game that took `seconds` of the clock.
    void addWait(double seconds);
    // The reason the run stops, once there is one.
    const std::optional<CampaignStop>& stop() const { return stop_; }
    // Ends the run for a reason the session saw (the time limit, a player that gave up).
    void stopFor(CampaignStop stop);
    // At the end, once: closes the try under way.
    void finish();
    // The figures into the summary's game fields (not the touches and frames).
    void fill(CampaignSummary& summary) const;

  private:
    void startTry();
    void endTry();
    // The story's lines in the log since the last look, and a conversation that has come up.
    void readStoryLines();
    void watchConversation();
    // Ends the try under way and adds its rewards and experience to the run's; its figures.
    RunSummary closeTry();

    velmora_testing::HeadlessApp& app_;
    const std::map<std::string, int> roomNumbers_;
    const int goal_;
    std::unique_ptr<RunTally> try_;
    std::optional<CampaignStop> stop_;
    std::string stoppedAt_;
    std::vector<CampaignStage> stages_;
    std::vector<std::string> chapters_;
    std::vector<std::string> conversations_;
    // The conversation looked up last (the next conversation scene plays it), and the one on screen.
    std::string conversationName_;
    const void* conversation_ = nullptr;
    // Tries of the stage being played since its last clear.
    std::string triedCourse_;
    int tries_ = 0;
    int waits_ = 0;
    double waitSeconds_ = 0.0;
    int experience_ = 0;
    int gold_ = 0;
    std::map<std::string, int> loot_;
};
