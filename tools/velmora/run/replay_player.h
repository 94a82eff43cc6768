#pragma once
// Plays a recording back: each recorded touch is handed to the game at the frame it was queued at,
// through the same driver calls a player makes, and the run gives up where the recorded one did.

#include "run/recording.h"
#include "run/run_player.h"

class ReplayPlayer : public RunPlayer {
  public:
    explicit ReplayPlayer(const Recording& recording) : recording_(recording) {}

    void step(velmora_testing::HeadlessApp& app) override;
    bool hasGivenUp() const override;

    // Touches handed over later than their frame: the run has gone another way than the recorded one
    // (other rules, other code), so the replay is no longer the same run.
    int lateTouches() const { return late_; }
    // Touches not reached when the run ended.
    size_t touchesLeft() const { return recording_.touches.size() - next_; }

  private:
    const Recording& recording_;
    size_t next_ = 0;
    int late_ = 0;
};
