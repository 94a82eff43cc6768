#pragma once
// The final stage played without a touch: the class stands alone against the teacher's creatures and
// falls before his wipe. Once the ending shows its closing word the bot taps it, back to the map (or,
// should the class have held out, on to the credits).

#include "bot/bot_policy.h"
#include "bot/closing_word_tap.h"

namespace bot {

class FinalPassivePolicy : public BotPolicy {
  public:
    Gesture decide(const Screen& screen) override;
    bool hasGivenUp() const override { return false; }

  private:
    ClosingWordTap closingWord_;
};

}  // namespace bot
