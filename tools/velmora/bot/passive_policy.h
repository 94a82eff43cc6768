#pragma once
// Never touches the screen; gives up as soon as the defeat box shows.

#include "bot/bot_policy.h"

namespace bot {

class PassivePolicy : public BotPolicy {
  public:
    Gesture decide(const Screen& screen) override;
    bool hasGivenUp() const override { return givenUp_; }

  private:
    bool givenUp_ = false;
};

}  // namespace bot
