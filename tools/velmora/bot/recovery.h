#pragma once
// What the active bot does when the battle stops for a box: after a defeat it continues when the player
// can pay for it, else restarts, and gives up once it has restarted a few times or a restart is refused.
// It answers the questions it caused (yes) and no others (no); a paused battle is resumed.

#include "bot/gesture.h"
#include "bot/screen.h"

namespace bot {

class Recovery {
  public:
    explicit Recovery(int restartsAllowed) : restartsAllowed_(restartsAllowed) {}

    // True when a modal box or the pause box shows: `gesture` is then what to do about it.
    bool handle(const Screen& screen, Gesture& gesture);
    bool hasGivenUp() const { return givenUp_; }
    int restarts() const { return restarts_; }
    int continues() const { return continues_; }

  private:
    enum class Intent { None, Continue, Restart };

    Gesture answer(const ModalView& modal);
    Gesture chooseFromPauseBox(const PauseView& pause);

    const int restartsAllowed_;
    Intent intent_ = Intent::None;
    int restarts_ = 0;
    int continues_ = 0;
    bool continueRefused_ = false;
    bool givenUp_ = false;
};

}  // namespace bot
