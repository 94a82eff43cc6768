// Bursts that play once where something hit.

#include "battle_ui/effect_support.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/action.h"
#include "services/engine/assets/animation.h"
#include "services/engine/scene/sprite.h"

namespace {

// What sets one burst apart from another. The defaults show the frames as they are: full size,
// opaque, untinted and above the units.
struct BurstLook {
    float scale = 1.f;
    uint8_t opacity = 255;
    engine::Color3B colour = engine::Color3B::white();
    int zOrder = VisualExtras::kEffectZOrder;
};

// Plays the animation once on a new sprite, which is then removed. `parent` must not be null, as
// it is used unchecked here; the callers below test it first. A null animation shows nothing.
void addBurst(engine::Node* parent, engine::Animation* animation, const engine::Vec2& point,
              const BurstLook& look) {
    if (!animation) return;
    engine::Sprite* sprite = effects::spriteFor(animation);
    if (!sprite) return;
    sprite->setPosition(point);
    sprite->setScale(look.scale);
    sprite->setOpacity(look.opacity);
    sprite->setColor(look.colour);
    parent->addChild(sprite, look.zOrder);
    sprite->runAction(effects::playThenRemove(animation, 1));
}

}  // namespace

void VisualExtras::addExplosion(engine::Node* parent, const engine::Vec2& point, bool small) {
    if (!effects::present(parent, "a parent", "An explosion")) return;
    BurstLook look;
    // A unit's order is 1136 minus its y, so 955 matches y = 181: units standing lower than that
    // are drawn over the explosion, those higher up behind it.
    look.zOrder = kLowZOrder;
    if (small) {
        look.scale = 0.5f;
        look.colour = engine::Color3B::yellow();
    }
    addBurst(parent, getAnimationEffect("explosion", 0.06f), point, look);
}

void VisualExtras::addPunchEffect(engine::Node* parent, const engine::Vec2& point, bool small) {
    if (!effects::present(parent, "a parent", "A punch")) return;
    BurstLook look;
    look.opacity = 150;
    look.scale = 1.25f;
    // Small replaces the size set above and adds the tint, but keeps the opacity of 150.
    if (small) {
        look.scale = 0.3f;
        look.colour = engine::Color3B::yellow();
    }
    addBurst(parent, getAnimationEffect("punch", 0.06f), point, look);
}

void VisualExtras::addPoisonCloud(engine::Node* parent, const engine::Vec2& point) {
    if (!effects::present(parent, "a parent", "A poison cloud")) return;
    BurstLook look;
    // The frames are those of a white explosion; the red tint and the low opacity (100 of 255)
    // make the cloud of them.
    look.colour = engine::Color3B::red();
    look.opacity = 100;
    look.scale = 2.f;
    addBurst(parent, getAnimationEffect("white_explosion", 0.03f), point, look);
}

void VisualExtras::addBossAttack(engine::Node* parent, const engine::Vec2& point) {
    if (!effects::present(parent, "a parent", "A boss attack")) return;
    // These frames lie in a folder of their own and are numbered without leading zeros, so
    // `getAnimationEffect` with its three-digit pattern cannot find them.
    addBurst(parent, effects::cachedAnimation("boss_effect", "FinalStage/effects/%s_%i.png", 0.02f), point,
             BurstLook());
}
