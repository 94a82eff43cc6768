/*
 * Holds still until the fight is over, then hands each look to closingWord_.
 */
#include "bot/final_passive_policy.h"

namespace bot {

Gesture FinalPassivePolicy::decide(const Screen& screen) {
    const FinalStageView& stage = screen.finalStage;
    if (!stage.shown || !stage.fightOver) return Gesture::none();
    return closingWord_.decide(stage, screen.seconds);
}

}  // namespace bot
