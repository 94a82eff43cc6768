// The looping pictures around a student: the aura under a fighting astral body, the empty seats' and the
// class representative's auras, nakamura's seated animation, and the shield (its picture shared with the
// final stage).

#include <cstdio>
#include <string>
#include <vector>

#include "battle/random_fraction.h"
#include "battle/skill_effects.h"
#include "battle/student.h"
#include "services/engine/action/actions.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"

namespace {

constexpr int kMaxFrameIndex = 999;

constexpr const char* kStudentAuraName = "student_aura";
constexpr float kStudentAuraFrameTime = 0.08f;
constexpr float kStudentAuraFrameSpread = 0.02f;
constexpr uint8_t kAuraOpacity = 100;
const engine::Vec2 kStudentAuraPlace(0.f, 6.f);

constexpr float kSeatAuraFrameTime = 0.2f;
constexpr float kSeatAuraFrameSpread = 0.2f;
// The seat aura's loop on the astral body, so calling the aura again replaces it instead of stacking.
constexpr int kSeatAuraTag = 2001;

constexpr int kSeatedAnimationTag = 2000;
constexpr int kSeatedAnimationLastFrame = 99;
constexpr float kSeatedFrameTime = 0.2f;

constexpr float kFadeSeconds = 1.f;

// The frames named by `pattern` (one printf counter) from `first` on, until one is missing or `last` has
// been passed.
std::vector<engine::SpriteFrame*> framesNamed(const char* pattern, int first, int last) {
    return engine::SpriteFrameCache::getInstance()->getNumberedSpriteFrames(
        [pattern](int index) {
            char name[256];
            std::snprintf(name, sizeof(name), pattern, index);
            return std::string(name);
        },
        first, last);
}

engine::Action* loopOf(engine::Animation* animation) {
    return engine::RepeatForever::create(engine::Animate::create(animation));
}

// The active students' aura, built once for all of them.
engine::Animation* studentAuraAnimation() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (engine::Animation* cached = cache->getAnimation(kStudentAuraName)) return cached;
    const std::vector<engine::SpriteFrame*> frames =
        framesNamed("Others/auras/active_%d.png", 0, kMaxFrameIndex);
    if (frames.empty()) {
        engine::log("Student: the frame \"Others/auras/active_0.png\" is missing; no student aura is shown.");
        return nullptr;
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, kStudentAuraFrameTime);
    cache->addAnimation(animation, kStudentAuraName);
    engine::log("Animation effect '%s' created (%i frames).", kStudentAuraName,
                static_cast<int>(frames.size()));
    return animation;
}

// The shared aura's frames at a pace of this aura's own; the shared one is left as built for the others.
engine::Animation* pacedCopy(const engine::Animation* shared, float timePerFrame) {
    engine::Animation* copy = engine::Animation::create();
    for (const engine::AnimationFrame& frame : shared->getFrames())
        copy->addSpriteFrame(frame.spriteFrame.get(), frame.delayUnits);
    copy->setDelayPerUnit(timePerFrame);
    return copy;
}

}  // namespace

void Student::showStudentAura() {
    if (isBystander()) return;
    if (auraSprite) {
        auraSprite->removeFromParent();
        auraSprite.reset();
    }
    engine::Animation* shared = studentAuraAnimation();
    if (!shared) return;
    // Each aura flickers at its own pace.
    engine::Animation* animation =
        pacedCopy(shared, kStudentAuraFrameTime + randomFraction() * kStudentAuraFrameSpread);
    auraSprite = engine::Sprite::createWithSpriteFrame(animation->getFrames().front().spriteFrame.get());
    auraSprite->runAction(loopOf(animation));
    auraSprite->setOpacity(kAuraOpacity);
    auraSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    auraSprite->setPosition(kStudentAuraPlace);
    addChild(auraSprite.get(), astralZOrder() - 1);
}

void Student::showAstralAura() {
    if (name == "nakamura" && physicalSprite) {
        if (!nakamuraAnimation) {
            const std::vector<engine::SpriteFrame*> frames =
                framesNamed("Students/nakamura/real_%i.png", 1, kSeatedAnimationLastFrame);
            engine::log("Nakamura's physical animation created with %i frames.",
                        static_cast<int>(frames.size()));
            if (!frames.empty()) {
                nakamuraAnimation =
                    loopOf(engine::Animation::createWithSpriteFrames(frames, kSeatedFrameTime));
                nakamuraAnimation->setTag(kSeatedAnimationTag);
            }
        }
        if (nakamuraAnimation && !physicalSprite->getActionByTag(kSeatedAnimationTag)) {
            physicalSprite->runAction(nakamuraAnimation.get());
        }
    }
    if (!isBystander() || !astralSprite) return;
    astralSprite->setVisible(true);
    stopAttacking();
    const std::vector<engine::SpriteFrame*> frames =
        framesNamed("Others/auras/generic_%d.png", 0, kMaxFrameIndex);
    if (!frames.empty()) {
        engine::Action* loop = loopOf(engine::Animation::createWithSpriteFrames(
            frames, kSeatAuraFrameTime + randomFraction() * kSeatAuraFrameSpread));
        loop->setTag(kSeatAuraTag);
        astralSprite->stopActionByTag(kSeatAuraTag);
        astralSprite->runAction(loop);
    }
    astralSprite->setOpacity(kAuraOpacity);
}

void Student::hideAstralAura() {
    if (name == "nakamura" && physicalSprite && physicalSprite->getActionByTag(kSeatedAnimationTag)) {
        physicalSprite->stopActionByTag(kSeatedAnimationTag);
        physicalSprite->setSpriteFrame("Students/nakamura/real.png");
    }
    if (isBystander() && astralSprite && astralSprite->isVisible()) {
        astralSprite->runAction(engine::FadeOut::create(kFadeSeconds));
    }
}

void Student::useShield(int points) {
    if (!shieldSprite) {
        shieldSprite = createShieldSprite();
        addChild(shieldSprite.get(), astralZOrder() + 1);
    }
    shieldMax = points;
    setShieldPoints(points);
    shieldSprite->setOpacity(255);
}
