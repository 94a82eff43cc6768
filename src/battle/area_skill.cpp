/*
 * Runs the timed striking that moving skills build on. A subclass calls countDown and then
 * strikeCandidates each frame, and checkCollision gives every node it strikes a fresh wait. Once
 * endSkill has set the finished flag, the rest of a running walk is skipped.
 */
#include "battle/area_skill.h"

#include <algorithm>

#include "battle/battle_grid.h"
#include "battle_ui/visual_extras.h"
#include "data/game_config.h"

bool AreaSkill::initSkill(const std::string& studentKey, std::unique_ptr<StrikeTargets> strikeTargets,
                          float interval) {
    if (!initWithSpriteFrameName("Others/effects/" + studentKey + "_skill_000.png")) return false;
    targets = std::move(strikeTargets);
    rehitInterval = interval;
    skillAnimation = VisualExtras::attachStudentSkill(this, studentKey);
    return true;
}

void AreaSkill::countDown(float dt) {
    for (auto& entry : timers) entry.second -= dt;
}

void AreaSkill::strikeCandidates() {
    // A strike may end the battle's objects; stay alive to the end of the walk.
    engine::RefPtr<AreaSkill> self(this);
    targets->forEachCandidate([this](engine::Node* node) {
        if (!finished) checkCollision(node);
    });
}

void AreaSkill::checkCollision(engine::Node* node) {
    const auto found = std::find_if(timers.begin(), timers.end(),
                                    [node](const auto& entry) { return entry.first.get() == node; });
    // Kept as an index because a strike can end the skill and clear the list, which would leave
    // the iterator dangling.
    const size_t index = static_cast<size_t>(found - timers.begin());
    if (found != timers.end() && !battle_grid::timeIsUp(found->second)) return;
    if (GameConfig::distancePow(getPosition(), node->getPosition()) > hitDistanceSquared) return;
    targets->strike(node);
    if (index < timers.size()) {
        timers[index].second = rehitInterval;
    } else {
        timers.emplace_back(node, rehitInterval);
    }
}

void AreaSkill::endSkill() {
    // The flag goes first so a running walk stops; the caller must hold a reference, since leaving
    // the parent drops one.
    finished = true;
    timers.clear();
    removeFromParent();
    stopAllActions();
    skillAnimation.reset();
}
