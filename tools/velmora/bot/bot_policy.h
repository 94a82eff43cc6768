#pragma once
// A way of playing: from what one look at the screen shows, the next gesture. Policies see the screen
// only through the reader's description and keep whatever memory of earlier looks they need.

#include <functional>
#include <memory>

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

// Makes a policy afresh (for each entry into a stage).
using PolicyMaker = std::function<std::unique_ptr<BotPolicy>()>;

}  // namespace bot
