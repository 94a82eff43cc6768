#pragma once
// A way of playing: from what one look at the screen shows, the next gesture. Policies see the screen
// only through the reader's description and keep whatever memory of earlier looks they need.

#include "bot/gesture.h"
#include "bot/screen.h"

namespace bot {

class BotPolicy {
  public:
    virtual ~BotPolicy() = default;
    virtual Gesture decide(const Screen& screen) = 0;
    // True once the policy will not go on from where the game stands.
    virtual bool hasGivenUp() const = 0;
};

}  // namespace bot
