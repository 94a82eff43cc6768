#pragma once
// The final stage's ending shows its closing word ("game_over", "game_clear") on a black cover once a
// tap may lead on. The bot taps it once the word has shown at full strength for a look, so the way out
// that comes with it is open; it taps again only if the word still shows a while later.

#include "bot/gesture.h"
#include "bot/screen.h"

namespace bot {

class ClosingWordTap {
  public:
    Gesture decide(const FinalStageView& stage, double seconds);

  private:
    static constexpr double kRetrySeconds = 2.0;
    bool seenAtFullStrength_ = false;
    double tappedAt_ = -1.0;
};

}  // namespace bot
