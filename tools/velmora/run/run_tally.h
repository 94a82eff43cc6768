#pragma once
// Keeps a run's figures as the game itself shows them: the battle's state (waves, lives, cost) looked at
// between frames, the log lines of the battle and the rewards screen, and the save file's values before
// and after. It never asks the player, so a replay of the same touches tallies the same figures.
//
// The final stage is a battle too: its cost, the students called in and its entries are tallied as a
// classroom's, and its ending is read from its state (the defeat path's word shown, the scripted path's
// word shown and then the credits).

#include <map>
#include <optional>
#include <set>
#include <string>

#include "run/run_summary.h"

class FinalStage;
namespace engine {
class Scene;
}
namespace velmora_testing {
class HeadlessApp;
}

class RunTally {
  public:
    explicit RunTally(velmora_testing::HeadlessApp& app);
    ~RunTally();
    RunTally(const RunTally&) = delete;
    RunTally& operator=(const RunTally&) = delete;

    // After launch: the save's values before the run, and the look at the cost before each frame's update.
    void begin();
    // After one or more frames: the scene and the log lines since the last look.
    void observe();
    // At the end: the save's values after the run.
    void finish();

    // A classroom battle or the final stage has been on screen.
    bool battleSeen() const { return battleSeen_; }
    // The stage was cleared: the rewards screen came up, or the credits after the final stage.
    bool cleared() const { return rewardsShown_ || creditsShown_; }
    // The battle was left for somewhere other than the rewards or the credits (the stage map): the run
    // cannot go on.
    bool stageLeft() const { return stageLeft_; }
    // The final stage's ending reached so far.
    const std::optional<FinalEnding>& ending() const { return ending_; }
    // The course of the last battle made, "" before any.
    const std::string& course() const { return course_; }

    // The figures so far, into the summary's game fields (stars and the rest; not the result, the
    // touches or the frames, which the session counts).
    void fill(RunSummary& summary) const;

  private:
    // The battle's cost as it stood at one moment, to tell spending from earning.
    struct CostMark {
        const void* battle = nullptr;
        float gameTime = 0.f;
        int cost = 0;
        bool set = false;
    };
    // Whether `mark` was taken of the same battle as `now` (a restarted stage is a new one, which may
    // even sit at the old one's address: its clock starting again tells).
    static bool sameBattle(const CostMark& mark, const CostMark& now);
    CostMark currentMark() const;
    void observeFinalStage(const FinalStage& stage);
    // Each frame: after its touches, before its update; and after everything.
    void beforeUpdate();
    void afterFrame();
    void readLog();

    velmora_testing::HeadlessApp& app_;
    bool hooked_ = false;
    int experienceBefore_ = 0;
    int experienceAfter_ = 0;

    bool battleSeen_ = false;
    bool rewardsShown_ = false;
    bool stageLeft_ = false;
    // The final stage's "game_clear" has shown (a tap on it leads to the credits), the credits after it.
    bool gameClearShown_ = false;
    bool creditsShown_ = false;
    std::optional<FinalEnding> ending_;
    // The students of the final stage's bar seen called in since the stage was last entered.
    std::set<std::string> calledIn_;
    int battles_ = 0;
    int wavesReached_ = 0;
    int waveCount_ = 0;
    int lives_ = 0;
    int costSpent_ = 0;
    // The cost after the last frame, and whether this frame's update has run.
    CostMark afterFrame_;
    bool updateRan_ = false;
    int charactersPlaced_ = 0;
    int continues_ = 0;
    int goldGranted_ = 0;
    std::map<std::string, int> loot_;
    bool clearReported_ = false;
    int conditionsRead_ = 0;
    ClearConditions conditions_;
    std::string course_;
};
