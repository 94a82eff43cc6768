/*
 * Builds the actions and sprites that skills share, leaving it to the caller to run or place them.
 * The volley is a single sequence of waits and callbacks, so nothing appears until it is run. The
 * two looping-sprite functions work as a pair on references the caller holds: one fills the
 * animation reference, the other clears both it and the sprite.
 */
#include "battle/skill_effects.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle_ui/visual_extras.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/action/animate.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace {

constexpr int kVolleyExplosions = 25;
// With 25 explosions there are 24 gaps, so the volley spans 24 x 0.04 = 0.96 s after its delay.
constexpr float kVolleyStep = 0.04f;
constexpr float kVolleyLeft = 50.f;
constexpr int kVolleyWidth = 540;  // x in [50, 590)
constexpr float kVolleyBottom = 300.f;
constexpr int kVolleyHeight = 636;  // y in [300, 936)

// The highest index that still fits the three digits of the frame name pattern.
constexpr int kLastShieldFrame = 999;
constexpr float kShieldFrameTime = 0.2f;
constexpr float kShieldScale = 0.8f;

}  // namespace

engine::FiniteTimeAction* explosionVolley(engine::Node* layer, float delay) {
    std::vector<engine::FiniteTimeAction*> volley;
    if (delay > 0.f) volley.push_back(engine::DelayTime::create(delay));
    for (int step = 0; step < kVolleyExplosions; ++step) {
        if (step > 0) volley.push_back(engine::DelayTime::create(kVolleyStep));
        // The layer is captured as a plain pointer and is not kept alive by the action. The point
        // is drawn when the callback fires, so running the action again gives other places.
        volley.push_back(engine::CallFunc::create([layer, step] {
            // lrand48 is never negative, so the remainder is 0 to 539 and x runs from 50 to 589.
            const float x = kVolleyLeft + static_cast<float>(lrand48() % kVolleyWidth);
            const float y = kVolleyBottom + static_cast<float>(lrand48() % kVolleyHeight);
            VisualExtras::addExplosion(layer, engine::Vec2(x, y), false);
            // Steps count from 0, so the sound plays on 1, 3 and so on up to 23: 12 sounds for 25
            // explosions.
            if (step % 2 == 1) AudioManager::getInstance()->playSoundEffect(SoundEffect::Explosion, 0.f);
        }));
    }
    return engine::Sequence::create(volley);
}

engine::Sprite* createShieldSprite() {
    const std::vector<engine::SpriteFrame*> frames =
        engine::SpriteFrameCache::getInstance()->getNumberedSpriteFrames(
            [](int index) {
                char name[64];
                std::snprintf(name, sizeof(name), "Others/effects/shield_%03d.png", index);
                return std::string(name);
            },
            0, kLastShieldFrame);
    engine::log("Shield effect created with %i sprites.", static_cast<int>(frames.size()));
    engine::Sprite* shield = nullptr;
    // An empty list has no front frame to start from, hence the plain sprite, which still gets the
    // scale below.
    if (frames.empty()) {
        shield = engine::Sprite::create();
    } else {
        shield = engine::Sprite::createWithSpriteFrame(frames.front());
        shield->runAction(engine::RepeatForever::create(
            engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, kShieldFrameTime))));
    }
    shield->setScale(kShieldScale);
    return shield;
}

engine::Sprite* loopingSprite(engine::RefPtr<engine::Animation>& animation,
                              const std::function<engine::Animation*(engine::Sprite*)>& attach) {
    engine::Sprite* sprite = engine::Sprite::create();
    animation = attach(sprite);
    // `attach` may return nothing, or an animation without frames; the sprite then stays without a
    // picture.
    if (animation && !animation->getFrames().empty()) {
        sprite->setSpriteFrame(animation->getFrames().front().spriteFrame.get());
    }
    return sprite;
}

void removeLoopingSprite(engine::RefPtr<engine::Sprite>& sprite,
                         engine::RefPtr<engine::Animation>& animation) {
    // The reference still holds the sprite while it leaves its parent, so it has to be dropped
    // after this call and not before.
    if (sprite) sprite->removeFromParent();
    sprite.reset();
    animation.reset();
}
