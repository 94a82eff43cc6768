/*
 * Gives a teacher sprite its looping animations and picks its moves at random. Creation checks the
 * first standing frame, fixes the two x limits and fills the shared animation cache. From then on
 * updateAnimation drives everything: it runs down waitLeft or walkLeft, and once neither has
 * anything left it calls performNewAction, which refills one of them and starts the matching loop
 * through playAnimation. Creation itself picks no move, so the first update does.
 */
#include "battle/teacher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/random_fraction.h"
#include "services/engine/action/action_repeat.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"

namespace {

constexpr float kTeacherScale = 0.7f;
constexpr float kSecondsPerFrame = 0.3f;
constexpr float kShortestWalk = 50.f;
constexpr float kShortestStand = 3.f;
constexpr float kStandSpread = 3.f;
constexpr int kDirections = 3;   // standing, walking left, walking right
constexpr int kLastFrame = 999;  // walking frames are numbered with three digits at most

std::string teacherFrameName(const std::string& name, int direction, int index) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), "Teachers/%s/0_%d_%d.png", name.c_str(), direction, index);
    return buffer;
}

std::string animationName(const std::string& name, int direction) {
    return name + "_" + std::to_string(direction);
}

}  // namespace

Teacher* Teacher::createWithName(const std::string& name, const engine::Vec2& position, float walkHalfWidth) {
    return engine::createWithInit<Teacher>(name, position, walkHalfWidth);
}

bool Teacher::init(const std::string& name, const engine::Vec2& position, float walkHalfWidth) {
    engine::log("Loading teacher with name: %s", name.c_str());
    if (!initWithSpriteFrameName(teacherFrameName(name, 0, 0))) return false;
    // Set before buildAnimations, which forms its frame and cache names from it.
    name_ = name;
    setScale(kTeacherScale);
    setPosition(position);
    // The limits are fixed around the starting x: 400 with a half width of 100 gives 300 to 500.
    leftLimit = position.x - walkHalfWidth;
    rightLimit = position.x + walkHalfWidth;
    buildAnimations();
    return true;
}

void Teacher::buildAnimations() const {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // The standing animation answers for all three, since they are stored together. The cache is
    // shared, so a second teacher of the same name reuses them.
    if (cache->hasAnimation(animationName(name_, 0))) {
        engine::log("Animation %s already in cache.", animationName(name_, 0).c_str());
        return;
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int direction = 0; direction < kDirections; ++direction) {
        const std::vector<engine::SpriteFrame*> found = frames->getNumberedSpriteFrames(
            [this, direction](int index) { return teacherFrameName(name_, direction, index); }, 0,
            kLastFrame);
        if (found.empty()) {
            engine::log("Teacher: '%s' has no frame '%s'; that animation is left out.", name_.c_str(),
                        teacherFrameName(name_, direction, 0).c_str());
            continue;
        }
        cache->addAnimation(engine::Animation::createWithSpriteFrames(found, kSecondsPerFrame),
                            animationName(name_, direction));
    }
}

void Teacher::updateAnimation(float dt) {
    // Standing is run down first. Time beyond the end of a wait is dropped, and the next move is
    // picked on a later update.
    if (waitLeft > 0) {
        waitLeft -= dt;
        return;
    }
    if (walkLeft <= 0) {
        performNewAction();
        return;
    }
    const float step = battle_grid::motionStep(dt, 1.f);
    // The last step of a walk is cut at the limit: at a high game speed a step is several points and
    // would otherwise carry the teacher past it.
    const float x = action == kWalkLeft ? getPositionX() - step : getPositionX() + step;
    setPositionX(std::clamp(x, leftLimit, rightLimit));
    // Counts the whole step even when the position was cut at the limit, so a walk ends there too.
    walkLeft -= step;
}

void Teacher::performNewAction() {
    for (;;) {
        stopAllActions();
        const int choice = static_cast<int>(lrand48() % 4);
        action = choice + 1;
        // The fourth draw is thrown away and drawn again, which leaves the other three equally
        // likely.
        if (choice == 3) continue;
        if (choice == 2) {
            waitLeft = kShortestStand + randomFraction() * kStandSpread;
            playAnimation(0);
            return;
        }
        const float room = action == kWalkLeft ? getPositionX() - leftLimit : rightLimit - getPositionX();
        // A side with too little room is drawn again; the loop can still end because standing
        // needs no room. With limits 300 and 500 and x at 330, left has 30 points and is refused,
        // while right has 170 and a fraction of 0.5 gives a walk of 50 + 120 * 0.5 = 110.
        if (room < kShortestWalk) continue;
        walkLeft = kShortestWalk + (room - kShortestWalk) * randomFraction();
        playAnimation(action == kWalkLeft ? 1 : 2);
        return;
    }
}

// Relies on performNewAction having stopped the previous loop. Without a cached animation the
// teacher still walks or waits, only with a still picture.
void Teacher::playAnimation(int direction) {
    engine::Animation* animation =
        engine::AnimationCache::getInstance()->getAnimation(animationName(name_, direction));
    if (!animation) {
        currentAnimation.reset();
        return;
    }
    currentAnimation = engine::RepeatForever::create(engine::Animate::create(animation));
    runAction(currentAnimation);
}

void Teacher::cleanup() {
    // Runs before the parent lets go, so the teacher is still alive here.
    currentAnimation.reset();
    engine::Sprite::cleanup();
}
