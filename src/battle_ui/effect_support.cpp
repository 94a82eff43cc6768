/*
 * Supplies visual effects with frame animations, the sprites that play them and a way to end
 * gracefully when something is missing. An effect usually gets its animation from cachedAnimation,
 * makes a sprite with spriteFor and runs playThenRemove on it. When a needed node or animation is
 * absent, present logs it and finishUnshown still runs the caller's callback.
 */
#include "battle_ui/effect_support.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "services/engine/action/actions.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/animation_cache.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace effects {

namespace {

constexpr int kLastFrame = 999;  // three digits

// The pattern must take a string and then an int, in that order; a result over 511 characters is
// cut off.
std::string frameName(const char* pattern, const std::string& name, int index) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, name.c_str(), index);
    return buffer;
}

}  // namespace

engine::Animation* cachedAnimation(const std::string& name, const char* framePattern, float timePerFrame) {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // A hit ignores framePattern and timePerFrame: the first successful call under a name fixes
    // its frames and speed.
    if (engine::Animation* cached = cache->getAnimation(name)) return cached;

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const std::vector<engine::SpriteFrame*> found = frames->getNumberedSpriteFrames(
        [framePattern, &name](int index) { return frameName(framePattern, name, index); }, 0, kLastFrame);
    // Nothing is cached on this path, so a later call looks for the frames again.
    if (found.empty()) {
        engine::log("VisualExtras: no frames for the animation effect '%s' (looked for '%s').", name.c_str(),
                    frameName(framePattern, name, 0).c_str());
        return nullptr;
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(found, timePerFrame);
    if (!animation) return nullptr;
    cache->addAnimation(animation, name);
    engine::log("Animation effect '%s' created (%i frames).", name.c_str(), static_cast<int>(found.size()));
    return animation;
}

// The animation must have at least one frame, since the first is read unchecked; cachedAnimation
// returns none without frames.
engine::Sprite* spriteFor(engine::Animation* animation) {
    engine::Sprite* sprite =
        engine::Sprite::createWithSpriteFrame(animation->getFrames().front().spriteFrame.get());
    if (sprite) sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return sprite;
}

engine::FiniteTimeAction* playThenRemove(engine::Animation* animation, unsigned int loops,
                                         std::function<void()> beforeRemoval,
                                         std::function<void()> afterRemoval) {
    engine::FiniteTimeAction* play = engine::Animate::create(animation);
    // Both 0 and 1 loops play the animation once.
    if (loops > 1) play = engine::Repeat::create(play, loops);
    return engine::Sequence::create({play, engine::CallFunc::create(std::move(beforeRemoval)),
                                     engine::RemoveSelf::create(),
                                     engine::CallFunc::create(std::move(afterRemoval))});
}

bool present(const engine::Node* node, const char* what, const char* effect) {
    if (node) return true;
    engine::log("VisualExtras: %s without %s; nothing is shown.", effect, what);
    return false;
}

void finishUnshown(engine::Node* host, std::function<void()> done) {
    if (!done) return;
    if (host) {
        host->runAction(engine::CallFunc::create(std::move(done)));
    } else {
        // With no host, the callback runs before this function returns, so the caller must already
        // be ready for it.
        done();
    }
}

}  // namespace effects
