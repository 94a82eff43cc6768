// A student's HP and its bar, the hits it takes, the hurt tint and freezing.

#include <algorithm>

#include "battle/student.h"
#include "services/engine/action/action_instant.h"
#include "services/engine/action/action_sequence.h"
#include "services/engine/action/action_tint.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/shader_effects.h"

namespace {

constexpr engine::Color3B kHurtColour{225, 124, 150};
constexpr float kHurtSeconds = 0.1f;
constexpr float kRecoverSeconds = 0.2f;
// Keeps a nearly spent shield faintly visible until it is removed.
constexpr int kLowestShieldOpacity = 20;

}  // namespace

// Stores the HP and handles the change between standing and fainted. The fainted flag makes the
// fall to zero count once, however often zero is set again. Without an astral sprite the number is
// stored and nothing else happens, and "nakamura" gets a bar but never reaches the fainting steps.
// `notify` governs only the event, not the fainting itself.
void Student::setHP(int value, bool notify) {
    if (name == "generic") {
        removeHPBar();
        hp = 0;
        return;
    }
    // The inner max keeps the upper bound from dropping below the lower one, for which std::clamp
    // is undefined.
    hp = std::clamp(value, 0, std::max(getMaxHP(), 0));
    if (!astralSprite) return;
    drawHPBar();
    if (name == "nakamura") return;
    if (hp > 0) {
        fainted = false;
        return;
    }
    if (fainted) return;
    if (auraSprite) auraSprite->setVisible(false);
    // Set before the event goes out, so a listener that sets zero HP again returns early instead
    // of starting a second faint.
    fainted = true;
    if (notify)
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kDamagedEvent, this);
    stopAttacking();
    setAstralSprite();
}

engine::DrawNode* Student::addBarNode(int zOrder) {
    engine::DrawNode* node = engine::DrawNode::create();
    node->setPosition(engine::Vec2(-kBarWidth / 2.f, 60.f));
    addChild(node, zOrder);
    return node;
}

void Student::drawHPBar() {
    // The wide black segment and the narrower grey one are drawn once and form the frame. Only the
    // green front is redrawn on each change; 30 of 120 HP fills a quarter of the width.
    if (!hpBarFront) {
        hpBarBack = addBarNode(19);
        hpBarBack->drawSegment(engine::Vec2(0.f, 0.f), engine::Vec2(kBarWidth, 0.f), 6.f,
                               engine::Color4F(0.f, 0.f, 0.f, 1.f));
        hpBarMiddle = addBarNode(20);
        hpBarMiddle->drawSegment(engine::Vec2(0.f, 0.f), engine::Vec2(kBarWidth, 0.f), 3.f,
                                 engine::Color4F(0.5f, 0.5f, 0.5f, 1.f));
        hpBarFront = addBarNode(21);
    }
    hpBarFront->clear();
    hpBarFront->drawSegment(engine::Vec2(0.f, 0.f), engine::Vec2(kBarWidth * getHPRatio(), 0.f), 3.f,
                            engine::Color4F(0.f, 1.f, 0.f, 1.f));
}

void Student::removeHPBar() {
    for (engine::RefPtr<engine::DrawNode>* node : {&hpBarBack, &hpBarMiddle, &hpBarFront}) {
        if (!*node) continue;
        (*node)->removeFromParent();
        // An empty front pointer is what tells drawHPBar to build all three nodes again.
        node->reset();
    }
}

void Student::setShieldPoints(int points) {
    // The counter moves only when the shield crosses zero: 0 to 50 adds one, 50 to 20 changes
    // nothing, 20 to -10 takes one away. Writing `shield` directly would leave the count out of
    // step.
    if ((shield > 0) != (points > 0)) raisedShields += points > 0 ? 1 : -1;
    shield = points;
}

float Student::getHPRatio() const {
    const int maxHP = getMaxHP();
    return maxHP > 0 ? static_cast<float>(hp) / static_cast<float>(maxHP) : 0.f;
}

void Student::setHPVisible(bool visible) {
    for (engine::DrawNode* node : {hpBarBack.get(), hpBarMiddle.get(), hpBarFront.get()}) {
        if (node) node->setVisible(visible);
    }
}

void Student::showHP() {
    setHP(getMaxHP(), true);
    setHPVisible(true);
}

void Student::addDamage(int amount) {
    if (ascending || ultimateActive || frozen) return;
    if (shield > 0) {
        // The hit that breaks a shield is absorbed whole: 50 against a shield of 10 leaves -40 and
        // the HP untouched. The next hit removes the sprite and reaches the HP.
        setShieldPoints(shield - amount);
        if (shieldSprite && shieldMax > 0) {
            // Integer arithmetic, multiplied first so the ratio is not lost: 50 of 200 gives 63. A
            // shield below zero is raised to the lowest opacity.
            const int opacity = std::clamp(255 * shield / shieldMax, kLowestShieldOpacity, 255);
            shieldSprite->setOpacity(static_cast<uint8_t>(opacity));
        }
        return;
    }
    if (shieldSprite) {
        shieldSprite->removeFromParent();
        shieldSprite.reset();
    }
    setHP(hp - amount, true);
}

void Student::showDamagedAnimation() {
    if (frozen || !astralSprite) return;
    engine::Sprite* astral = astralSprite.get();
    const engine::Color3B base = baseColour;
    astral->runAction(engine::Sequence::create(
        engine::TintTo::create(kHurtSeconds, kHurtColour), engine::TintTo::create(kRecoverSeconds, base),
        engine::CallFunc::create([astral, base] { astral->setColor(base); })));
}

void Student::setFrozen(bool on) {
    // Stored whatever the pictures: a frozen student takes no damage even without an astral body.
    frozen = on;
    if (!astralSprite) return;
    // Clears a hurt tint caught halfway, which would otherwise stay on the body once its actions
    // are paused.
    astralSprite->setColor(engine::Color3B::white());
    if (on) {
        drawWithProgram(astralSprite.get(), "GrayscaleProgram", "Student");
        astralSprite->setBlendFunc(engine::BlendMode::NonPremultiplied);
        setStudentPaused(true);
        engine::log("Student %s frozen.", name.c_str());
    } else {
        drawWithProgram(astralSprite.get(), engine::ShaderProgramCache::kPositionTextureColorNoMVP,
                        "Student");
        // `frozen` is already false here; otherwise setStudentPaused would refuse to resume.
        setStudentPaused(false);
        engine::log("Student %s un-frozen.", name.c_str());
    }
}

void Student::setStudentPaused(bool paused) {
    if (!astralSprite) return;
    if (paused) {
        // Pausing works at any time, but resuming is ignored while frozen, so lifting a general
        // pause does not set a frozen student moving.
        astralSprite->pause();
    } else if (!frozen) {
        astralSprite->resume();
    }
}

void Student::stopAttacking() {
    attacking = false;
    // The stored action is the handle for stopping it, so it is let go only afterwards.
    if (astralSprite && attackAction) astralSprite->stopAction(attackAction.get());
    attackAction.reset();
}
