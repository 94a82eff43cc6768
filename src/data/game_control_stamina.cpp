// GameControl: stamina (time seeds) regenerating over wall-clock time, its countdown and its bar.
//
// "last_absolute_time" is the instant from which the next point is counted. While stamina is at or above
// the maximum nothing is counted, so the reference moves to "now" whenever stamina reaches the maximum
// or first drops below it; a regeneration step advances it by whole periods only, so the unfinished part
// of the current period carries over. A clock set back restarts the current period and costs nothing.
#include <algorithm>
#include <climits>
#include <cmath>

#include "data/external_manager.h"
#include "data/game_control.h"
#include "data/save_keys.h"
#include "services/engine/core/log.h"

using namespace save_keys;

int GameControl::getCurrentStamina() const {
    return readInt(kCurrentTimeSeeds);
}

double GameControl::getLastAbsoluteTime() const {
    const auto found = game_data.find(kLastAbsoluteTime);
    return found == game_data.end() ? 0.0 : found->second.asDouble();
}

void GameControl::setLastAbsoluteTime(double seconds) {
    storeAndSave(kLastAbsoluteTime, seconds);
}

void GameControl::restartStaminaPeriod() {
    engine::log("Resseting absolute time...");
    setLastAbsoluteTime(ExternalManager::getInstance()->getAbsoluteTime());
    staminaCountdown_ = -1.0;
}

bool GameControl::addStamina(int amount, bool allowAboveMax) {
    const int old = getCurrentStamina();
    const int max = getMaxStamina();
    int next = static_cast<int>(
        std::max<long long>(INT_MIN, std::min<long long>(static_cast<long long>(old) + amount, INT_MAX)));

    if (next > old) {
        // A gain never lowers stamina already above the maximum, nor lifts it past the maximum.
        if (!allowAboveMax && next > max) next = old >= max ? old : max;
        if (next >= max) restartStaminaPeriod();
        if (next == old) return true;
    } else if (next < old) {
        if (next < 0) {
            engine::log("GameControl: Not enough stamina to spend.");
            return false;
        }
        if (old >= max) restartStaminaPeriod();
    } else {
        return true;
    }

    engine::log("Saving new stamina -> %i", next);
    storeAndSave(kCurrentTimeSeeds, next);
    return true;
}

void GameControl::updateStaminaValues() {
    engine::log("Updating stamina...");
    const double now = ExternalManager::getInstance()->getAbsoluteTime();
    if (getLastAbsoluteTime() > now) setLastAbsoluteTime(now);

    const int period = getSecondsPerStamina();
    if (!hasStaminaPeriod()) return;
    const double reference = getLastAbsoluteTime();
    const double periods = std::trunc((now - reference) / period);
    if (!(periods >= 1.0)) return;
    const int gained = periods >= INT_MAX ? INT_MAX : static_cast<int>(periods);

    engine::log("GameControl: %i stamina gained.", gained);
    setLastAbsoluteTime(reference + static_cast<double>(gained) * period);
    addStamina(gained, false);
}

bool GameControl::hasStaminaPeriod() {
    const int period = getSecondsPerStamina();
    if (period > 0) {
        reportedStaminaPeriod_.reset();
        return true;
    }
    // Said once per configured value: the timer asks every frame.
    if (reportedStaminaPeriod_ == period) return false;
    reportedStaminaPeriod_ = period;
    engine::log("GameControl: Seconds per stamina is %i, so stamina does not regenerate. Check '%s'.", period,
                "parameters/Configuration.xml");
    return false;
}

void GameControl::updateStaminaTimer(float dt) {
    const int period = getSecondsPerStamina();
    staminaCountdown_ -= dt;
    // Without a period there is nothing to count down to; asking again every frame would only log.
    if (staminaCountdown_ < 0.0 && hasStaminaPeriod()) {
        updateStaminaValues();
        const double now = ExternalManager::getInstance()->getAbsoluteTime();
        staminaCountdown_ = period - std::fmod(now - getLastAbsoluteTime(), static_cast<double>(period));
    }
    if (!staminaBar_.isBuilt()) return;
    const int percentLeft = period > 0 ? static_cast<int>(staminaCountdown_ / period * 100.0) : 0;
    staminaBar_.show(getCurrentStamina(), getMaxStamina(), percentLeft);
}

engine::Layout* GameControl::getStaminaBar() {
    return staminaBar_.getPanel();
}

void GameControl::removeStaminaBar() {
    staminaBar_.detach();
}

bool GameControl::hasEnoughStaminaForStage(const std::string& courseId) {
    const int cost = getStaminaCost(courseId);
    const int current = getCurrentStamina();
    engine::log("Stage '%s' costs %i stamina, player has %i stamina.", courseId.c_str(), cost, current);
    return current >= cost;
}

bool GameControl::mayStartStage(const std::string& courseId) {
    return hasEnoughStaminaForStage(courseId) || devIsFreePlay();
}
