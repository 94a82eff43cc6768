#pragma once
// Plays the campaign from the stage map as a player does: taps the newest open card (scrolling the list
// to it when it is out of view), reads the chapters and the conversations on the way (StoryReading),
// plays the stage with a battle policy made afresh for each entry, leaves a lost stage for the map
// through the pause box once that policy gives up, closes the rewards screen and its boxes and the boxes
// over a conversation (the map's gift), plays the final stage (the map's last card) with the final-stage
// policy made afresh for each entry, taps through the credits after it once they have played, and on the
// map answers what comes up:
// - the level-up tutorial (a tap on its overlay at each step) and the level-up box, whose mode it turns
//   to automatic once (opening the box itself on a first look at a map whose tutorial was shown before);
// - out of stamina: the daily video offer and the refill with an energy drink are accepted, the way to
//   the shop without a drink is not; the player then waits away from the game until the stamina bar
//   holds what the card costs, the period of a point read from the bar's countdown.
// It knows the sentences it must tell from the others by the texts the game shows (`Phrasebook`).

#include <functional>
#include <memory>

#include "bot/bot_policy.h"
#include "bot/phrasebook.h"
#include "bot/story_reading.h"

namespace bot {

class CampaignPolicy : public BotPolicy {
  public:
    CampaignPolicy(PolicyMaker makeBattlePolicy, PolicyMaker makeFinalStagePolicy, Phrasebook phrases);
    Gesture decide(const Screen& screen) override;
    bool hasGivenUp() const override { return givenUp_; }

  private:
    Gesture playBattle(const Screen& screen);
    Gesture playFinalStage(const Screen& screen);
    Gesture leaveBattle(const Screen& screen);
    Gesture closeRewards(const Screen& screen);
    Gesture onMap(const Screen& screen);
    Gesture answerOnMap(const ModalView& modal);
    // Follows the stamina bar's countdown until the length of a period shows.
    void watchStaminaBar(const MapView& map, double seconds);
    // The bar's steps are only timed from look to look while the map stays on screen.
    void forgetBarSteps();
    Gesture waitForStamina(const MapView& map, double seconds);
    Gesture goToCard(const MapView& map);

    PolicyMaker makeBattlePolicy_;
    PolicyMaker makeFinalStagePolicy_;
    Phrasebook phrases_;
    StoryReading story_;
    std::unique_ptr<BotPolicy> battle_;
    std::unique_ptr<BotPolicy> finalStage_;
    bool givenUp_ = false;
    // The level-up box showed automatic mode (or was turned to it).
    bool autoModeSeen_ = false;
    bool staminaShort_ = false;
    // The card the bot went for last, whose cost the wait is for.
    int lastCardCost_ = -1;
    // The stamina bar's countdown: its last percentage, the first and the last of its steps down by one
    // percent in a row, and the period they showed (0 until known).
    int lastPercent_ = -1;
    double firstStepAt_ = -1.0;
    int firstStepPercent_ = -1;
    double lastStepAt_ = -1.0;
    int lastStepPercent_ = -1;
    double period_ = 0.0;
    // Where the list's content stood at the last look, to wait while it scrolls.
    engine::Vec2 lastListOffset_;
    bool listSeen_ = false;
};

}  // namespace bot
