// Loot flights, healing glows and the auras of calling and ascending students: the effects a caller
// waits on.

#include <cstdlib>
#include <utility>

#include "battle_ui/effect_support.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace {

// How one type of glow looks: the animation drawn behind the unit, the one drawn before it, and
// the time per frame and opacity (0 to 255) that both share.
struct GlowLook {
    const char* back;
    const char* front;
    float timePerFrame;
    uint8_t opacity;
};

// Returns true and fills `look` for the types listed. For a value that matches no case it returns
// false and leaves `look` uninitialised, so the caller may read `look` only after a true result.
bool glowLook(HealingType type, GlowLook& look) {
    switch (type) {
        case HealingType::HaraHeal:
            look = {"heal_hara_back", "heal_hara_front", 0.09f, 229};
            return true;
        case HealingType::NakamuraHeal:
            look = {"heal_nakamura_back", "heal_nakamura_front", 0.1f, 255};
            return true;
    }
    return false;
}

// An aura at `point`, just above a unit standing there, played `loops` times; then `done`.
void playAura(engine::Node* parent, const engine::Vec2& point, const std::string& name, float timePerFrame,
              unsigned int loops, std::function<void()> done) {
    if (!parent) {
        engine::log("VisualExtras: the aura '%s' without a parent; nothing is shown.", name.c_str());
        effects::finishUnshown(nullptr, std::move(done));
        return;
    }
    engine::Animation* animation = VisualExtras::getAnimationEffect(name, timePerFrame);
    engine::Sprite* sprite = animation ? effects::spriteFor(animation) : nullptr;
    // This one check covers two failures: without an animation `spriteFor` is not called and
    // `sprite` is null as well.
    if (!sprite) {
        effects::finishUnshown(parent, std::move(done));
        return;
    }
    // For a point at y = 300 the order below comes to 1136 - 300 + 1 = 837, while a unit standing
    // there has 836.
    sprite->setPosition(point);
    // One above the order of a unit standing there (1136 minus its y, truncated).
    parent->addChild(sprite,
                     static_cast<int>(static_cast<float>(VisualExtras::kEffectZOrder) - point.y + 1.f));
    sprite->runAction(effects::playThenRemove(animation, loops, {}, std::move(done)));
}

}  // namespace

// Plays one sequence of 0.8 s: a hop of 0.2 s to a spot 50 below `from`, a rest of 0.4 s, and a
// straight flight of 0.2 s to `to`. Both points are in the layer's coordinates. Each early return
// passes `done` to `finishUnshown`, so the caller is answered on those paths too.
void VisualExtras::lootFunction(engine::Node* layer, const engine::Vec2& from, const engine::Vec2& to,
                                const std::string& frameName, std::function<void()> done) {
    if (!layer) {
        engine::log("VisualExtras: the loot \"%s\" without a layer; nothing is shown.", frameName.c_str());
        effects::finishUnshown(nullptr, std::move(done));
        return;
    }
    engine::Sprite* loot = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!loot) {
        effects::finishUnshown(layer, std::move(done));
        return;
    }
    loot->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    loot->setPosition(from);
    loot->setScale(0.6f);
    layer->addChild(loot, kEffectZOrder);
    // The remainder runs from 0 to 99, so the hop lands between 49 points to the left and 50 to
    // the right, and several loots dropped at one point spread out.
    const float sideways = static_cast<float>(lrand48() % 100 - 49);
    // `done` stands before the removal, so the loot is still a child of the layer when `done` is
    // called.
    loot->runAction(
        engine::Sequence::create({engine::JumpTo::create(0.2f, from + engine::Vec2(sideways, -50.f), 10.f, 1),
                                  engine::DelayTime::create(0.4f), engine::MoveTo::create(0.2f, to),
                                  engine::CallFunc::create(std::move(done)), engine::RemoveSelf::create()}));
}

// Shows two sprites as siblings of `node`, one on each side of it in drawing order. They take the
// node's position and order once, at the start, and do not follow it if it moves while they play.
void VisualExtras::addHealingEffect(engine::Node* node, HealingType type, float extraScale,
                                    std::function<void()> done) {
    // A null node and a node without a parent both end up as a null parent, so the check below
    // treats them alike.
    engine::Node* parent = node ? node->getParent() : nullptr;
    GlowLook look;
    // The parent is tested first; `look` is filled only when there is one, and is read only past
    // this block.
    if (!parent || !glowLook(type, look)) {
        engine::log("VisualExtras: a healing glow of type %d %s; nothing is shown.", static_cast<int>(type),
                    parent ? "is not known" : "without a unit in a parent");
        effects::finishUnshown(parent, std::move(done));
        return;
    }
    engine::Animation* backAnimation = getAnimationEffect(look.back, look.timePerFrame);
    engine::Animation* frontAnimation = getAnimationEffect(look.front, look.timePerFrame);
    engine::Sprite* back = backAnimation ? effects::spriteFor(backAnimation) : nullptr;
    engine::Sprite* front = frontAnimation ? effects::spriteFor(frontAnimation) : nullptr;
    // Both sprites must exist before either is added, so a glow is never shown by halves.
    if (!back || !front) {
        effects::finishUnshown(parent, std::move(done));
        return;
    }
    const int order = node->getLocalZOrder();
    for (engine::Sprite* sprite : {back, front}) {
        sprite->setAnchorPoint(engine::Vec2(0.5f, 0.4f));
        sprite->setPosition(node->getPosition());
        // `extraScale` is added, not multiplied: 0 gives 0.8 and 0.2 gives full size.
        sprite->setScale(0.8f + extraScale);
        sprite->setOpacity(look.opacity);
    }
    // With the node at order 500 the back goes to 499 and the front to 501, which puts the node
    // between them.
    parent->addChild(back, order - 1);
    parent->addChild(front, order + 1);
    // Only the back animation carries `done`, so it runs once although two sprites play.
    back->runAction(effects::playThenRemove(backAnimation, 1, std::move(done)));
    front->runAction(effects::playThenRemove(frontAnimation, 1));
}

void VisualExtras::createAstralActivationEffect(engine::Node* parent, const std::string& key,
                                                const engine::Vec2& point, std::function<void()> done) {
    (void)key;  // every student's activation looks the same
    playAura(parent, point, "shujinkou_aura", 0.07f, 3, std::move(done));
}

// `yankiStyle` only picks which aura is played; the timing and the number of rounds are the same
// for both.
void VisualExtras::createAscensionEffect(engine::Node* parent, const engine::Vec2& point,
                                         std::function<void()> done, bool yankiStyle) {
    playAura(parent, point, yankiStyle ? "yanki_aura" : "tennis_aura", 0.125f, 2, std::move(done));
}
