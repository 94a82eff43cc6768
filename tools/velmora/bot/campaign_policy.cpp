#include "bot/campaign_policy.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

// The middle of the design screen, where a tap on a tutorial's overlay goes.
const engine::Vec2 kScreenCentre(320.f, 568.f);
// A card is tapped when this much of its height shows in the list's window.
constexpr float kShownPart = 0.6f;
// Steps of the bar's percentage timed before the period is taken as known: a look may come up to a tenth
// of a second after a step, which over three steps is about one percent of the period.
constexpr int kStepsToTime = 3;
// A wait ends this share of a period per point later than the points are due, more than the period's
// error, so the bar has counted them.
constexpr double kWaitMarginPerPoint = 0.03;

engine::Rect overlap(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX());
    const float right = std::min(a.getMaxX(), b.getMaxX());
    const float bottom = std::max(a.getMinY(), b.getMinY());
    const float top = std::min(a.getMaxY(), b.getMaxY());
    if (right <= left || top <= bottom) return engine::Rect();
    return engine::Rect(left, bottom, right - left, top - bottom);
}

}  // namespace

CampaignPolicy::CampaignPolicy(PolicyMaker makeBattlePolicy, PolicyMaker makeFinalStagePolicy,
                               Phrasebook phrases)
    : makeBattlePolicy_(std::move(makeBattlePolicy)),
      makeFinalStagePolicy_(std::move(makeFinalStagePolicy)),
      phrases_(phrases),
      story_(std::move(phrases)) {}

Gesture CampaignPolicy::decide(const Screen& screen) {
    if (!screen.map.shown) {
        // The map's list scrolls again on the next visit, and its bar is timed afresh: a step first
        // seen on coming back happened while another scene showed, not at that look.
        listSeen_ = false;
        forgetBarSteps();
    }
    if (screen.battle) return playBattle(screen);
    if (screen.finalStage.shown) return playFinalStage(screen);
    // Every entry into a stage starts its policy afresh.
    battle_.reset();
    finalStage_.reset();
    if (screen.map.shown) return onMap(screen);
    if (screen.credits.shown) {
        return screen.credits.finished ? Gesture::tap(screen.credits.leavePoint) : Gesture::none();
    }
    if (screen.rewards) return closeRewards(screen);
    if (screen.reader.shown) return story_.readChapter(screen.reader, screen.seconds);
    if (screen.conversation.shown) {
        if (!screen.modals.empty()) return Gesture::tap(screen.modals.back().confirmPoint);
        return story_.readConversation(screen.conversation, screen.seconds);
    }
    return Gesture::none();
}

Gesture CampaignPolicy::playBattle(const Screen& screen) {
    if (!battle_) battle_ = makeBattlePolicy_();
    if (!battle_->hasGivenUp()) return battle_->decide(screen);
    return leaveBattle(screen);
}

// The final stage leads back to the map by itself, through the credits or not: there is nothing to give
// up on.
Gesture CampaignPolicy::playFinalStage(const Screen& screen) {
    if (!finalStage_) finalStage_ = makeFinalStagePolicy_();
    return finalStage_->decide(screen);
}

// A stage the battle policy gave up on is left for the map, to be tried again from there.
Gesture CampaignPolicy::leaveBattle(const Screen& screen) {
    // The only question left is the one the way out asks.
    if (!screen.modals.empty()) return Gesture::tap(screen.modals.back().confirmPoint);
    const PauseView& pause = screen.pause;
    if (!pause.shown) {
        const ToolbarButtonView* button = screen.toolbarButton(ToolbarButtonView::Kind::Pause);
        if (button && button->shown) return Gesture::tap(button->point);
        givenUp_ = true;
        return Gesture::none();
    }
    if (!pause.menuShown) return Gesture::tap(pause.veilPoint);
    if (pause.offersStageMap) return Gesture::tap(pause.stageMapPoint);
    givenUp_ = true;
    return Gesture::none();
}

Gesture CampaignPolicy::closeRewards(const Screen& screen) {
    // The loot and level-up boxes first, the topmost last.
    if (!screen.modals.empty()) return Gesture::tap(screen.modals.back().confirmPoint);
    const RewardsView& rewards = screen.rewardsScreen;
    return rewards.closeOffered ? Gesture::tap(rewards.closePoint) : Gesture::none();
}

Gesture CampaignPolicy::onMap(const Screen& screen) {
    const MapView& map = screen.map;
    watchStaminaBar(map, screen.seconds);
    if (!screen.modals.empty()) return answerOnMap(screen.modals.back());
    if (map.levelUpBox) {
        if (!map.levelUpAuto) return Gesture::tap(map.modeSwitchPoint);
        autoModeSeen_ = true;
        return Gesture::tap(map.levelUpClosePoint);
    }
    if (map.tutorial) return Gesture::tap(kScreenCentre);
    // A save from elsewhere may have the mode manual: one look at the box tells.
    if (!autoModeSeen_ && map.levelUpButtonShown) return Gesture::tap(map.levelUpButtonPoint);
    if (staminaShort_) return waitForStamina(map, screen.seconds);
    return goToCard(map);
}

Gesture CampaignPolicy::answerOnMap(const ModalView& modal) {
    if (!modal.question) return Gesture::tap(modal.confirmPoint);
    // Without an energy drink the way on leads to the shop: the player waits instead.
    if (phrases_ && modal.message == phrases_("out_of_energy_drinks")) {
        staminaShort_ = true;
        return Gesture::tap(modal.cancelPoint);
    }
    return Gesture::tap(modal.confirmPoint);
}

void CampaignPolicy::watchStaminaBar(const MapView& map, double seconds) {
    const int percent = map.periodLeftPercent;
    if (percent >= 0 && lastPercent_ >= 0 && percent == lastPercent_ - 1) {
        if (firstStepAt_ < 0.0) {
            firstStepAt_ = seconds;
            firstStepPercent_ = percent;
        } else if (period_ <= 0.0 && firstStepPercent_ - percent >= kStepsToTime) {
            // Each step is a hundredth of the period; several of them make a look's lateness small.
            period_ = (seconds - firstStepAt_) * 100.0 / (firstStepPercent_ - percent);
        }
        lastStepAt_ = seconds;
        lastStepPercent_ = percent;
    } else if (percent != lastPercent_) {
        // A point came in (the countdown starts again) or the bar is full: the steps start over.
        firstStepAt_ = -1.0;
        lastStepAt_ = -1.0;
    }
    lastPercent_ = percent;
}

void CampaignPolicy::forgetBarSteps() {
    lastPercent_ = -1;
    firstStepAt_ = -1.0;
    lastStepAt_ = -1.0;
}

Gesture CampaignPolicy::waitForStamina(const MapView& map, double seconds) {
    if (map.stamina < 0 || map.periodLeftPercent < 0) {
        // A full bar: the wait is over.
        staminaShort_ = false;
        return Gesture::none();
    }
    if (period_ <= 0.0 || lastStepAt_ < 0.0) return Gesture::none();
    const int cost = lastCardCost_ >= 0 ? std::min(lastCardCost_, map.maxStamina) : map.maxStamina;
    const int points = std::max(1, cost - map.stamina);
    // At the last step the period had (percent + 1) hundredths left.
    const double untilNext =
        std::max(0.0, (lastStepPercent_ + 1) / 100.0 * period_ - (seconds - lastStepAt_));
    staminaShort_ = false;
    // The wait runs no frames: the steps after it are timed from its end.
    forgetBarSteps();
    return Gesture::wait(untilNext + (points - 1 + points * kWaitMarginPerPoint) * period_);
}

Gesture CampaignPolicy::goToCard(const MapView& map) {
    // The map scrolls to its newest card on entry: wait until the list stands still.
    const bool steady = listSeen_ && map.listOffset == lastListOffset_;
    lastListOffset_ = map.listOffset;
    listSeen_ = true;
    if (!steady) return Gesture::none();
    const auto open =
        std::find_if(map.cards.rbegin(), map.cards.rend(), [](const CardView& card) { return !card.locked; });
    if (open == map.cards.rend()) return Gesture::none();
    const CardView& card = *open;
    lastCardCost_ = card.costNumbers.empty() ? -1 : card.costNumbers.front();
    const engine::Rect shown = overlap(card.bounds, map.listBounds);
    if (shown.size.height >= card.bounds.size.height * kShownPart) {
        return Gesture::tap(engine::Vec2(shown.getMidX(), shown.getMidY()));
    }
    // Drag the list so the card's middle comes to the list's middle, the finger inside the list.
    const float listMiddle = map.listBounds.getMidY();
    const float halfReach = map.listBounds.size.height * 0.4f;
    const float move = std::clamp(listMiddle - card.bounds.getMidY(), -2.f * halfReach, 2.f * halfReach);
    const engine::Vec2 from(map.listBounds.getMidX(), listMiddle - move / 2.f);
    return Gesture::drag(from, engine::Vec2(from.x, from.y + move));
}

}  // namespace bot
