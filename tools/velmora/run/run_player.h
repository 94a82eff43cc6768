#pragma once
// Whoever plays a run: the bot with one of its policies, or a recording played back. The session runs the
// frame loop and gives the player one look per frame; the player acts only through the app's touches.

namespace velmora_testing {
class HeadlessApp;
}

class RunPlayer {
  public:
    virtual ~RunPlayer() = default;
    // Called once before every frame the session runs. The player may read the running scene and touch
    // the screen through `app`; a touch runs the frames it needs (a drag spans several).
    virtual void step(velmora_testing::HeadlessApp& app) = 0;
    // True once the player will not go on from where the game stands (a defeat it neither continues nor
    // restarts from); the session then ends the run.
    virtual bool hasGivenUp() const = 0;
};
