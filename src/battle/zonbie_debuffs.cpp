// A zombie's debuffs: laying them with their replacement rules and marks, and damage over time.

#include <cstdio>
#include <cstdlib>

#include "battle/zonbie.h"
#include "battle_ui/visual_extras.h"

namespace {

constexpr float kTick = 1.f / 60.f;
constexpr int kTicksPerSecond = 60;
constexpr float kStunMarkScale = 0.6f;

}  // namespace

void Zonbie::addMark(Mark& mark, const engine::Vec2& position, float scale,
                     engine::Animation* (*attach)(engine::Sprite*)) {
    // A mark already up is kept, so renewing a debuff does not stack sprites.
    if (mark.get()) return;
    mark.sprite = engine::Sprite::create();
    mark.sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    mark.sprite->setPosition(position);
    mark.sprite->setScale(scale);
    addChild(mark.sprite.get());
    mark.animation = attach(mark.sprite.get());
}

void Zonbie::removeMark(Mark& mark) {
    if (!mark.get()) return;
    mark.sprite->removeFromParent();
    mark.sprite.reset();
    mark.animation.reset();
}

void Zonbie::setDebuffSlow(float time, float ratio) {
    // A lower ratio is a stronger slow. 0.5 for 1 second replaces 0.7 with 5 seconds left, and the
    // longer time is lost.
    if (ratio > slowRatio) return;
    slowTime = time;
    slowRatio = ratio;
    const engine::Size size = getContentSize();
    addMark(slowMark, engine::Vec2(size.width / 2.f, size.height / 2.f), 1.f,
            VisualExtras::attachSlowAnimation);
}

void Zonbie::setDebuffStun(float time) {
    if (time <= stunTime) return;
    stunTime = time;
    const engine::Size size = getContentSize();
    addMark(stunMark, engine::Vec2(size.width / 2.f, size.height - 20.f), kStunMarkScale,
            VisualExtras::attachStunAnimation);
}

void Zonbie::setDebuffBlind(float time) {
    if (time <= blindTime) return;
    blindTime = time;
    const engine::Size size = getContentSize();
    addMark(blindMark, engine::Vec2(size.width / 2.f, size.height - 65.f), 1.f,
            VisualExtras::attachBlindAnimation);
}

void Zonbie::setDebuffDot(float time, int damagePerSecond) {
    // Equal strength is refused even when it would last longer. Ticks already gathered count
    // toward the new damage.
    if (damagePerSecond <= dotDamagePerSecond) return;
    dotTime = time;
    dotDamagePerSecond = damagePerSecond;
}

void Zonbie::timeToNumber() {
    // The part of a tick left over stays for the next frame: 0.04 s is 2.4 ticks, so 2 move over
    // and about 0.0067 s remains.
    const int ticks = static_cast<int>(dotTickTime / kTick);
    dotTicks += ticks;
    dotTickTime -= static_cast<float>(ticks) * kTick;
}

void Zonbie::dotDamage(float dt) {
    if (dotTime <= 0.f) {
        // Clearing the strength lets a weaker damage over time take hold later.
        dotDamagePerSecond = 0;
        dotTickTime = 0.f;
        dotTicks = 0;
        return;
    }
    dotTickTime += dt;
    timeToNumber();
    if (dotTicks >= kTicksPerSecond) {
        int amount = dotDamagePerSecond * (dotTicks / kTicksPerSecond);
        // At 55 per second the bound is 5, so the extra is 0 to 4 and the strike 55 to 59. Below a
        // bound of 1 no draw is made, which also avoids a remainder by zero.
        const int extraBound = static_cast<int>(static_cast<float>(amount) * 0.1f);
        if (extraBound >= 1) amount += static_cast<int>(lrand48() % extraBound);
        damageByDot(amount);
        dotTicks %= kTicksPerSecond;
        if (engine::Node* parent = getParent()) {
            char text[32];
            std::snprintf(text, sizeof(text), "%i", amount);
            VisualExtras::addDamageText(parent, text, getPosition(), AttackTextType::DamageOverTime);
        }
        // With less than a second left no further whole second fits, so the effect ends now.
        if (dotTime < 1.f) dotTime = 0.f;
    }
    dotTime -= dt;
}
