// A final-stage unit's HP and its bar, the damage it takes through shields and undying, staggering,
// levels, the teacher's transformation and the held pose.

#include <algorithm>

#include "battle/skill_effects.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/action/actions.h"
#include "services/engine/action/animate.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"

namespace {

constexpr float kBarLength = 35.f;
constexpr float kBarBackRadius = 8.f;
constexpr float kBarRadius = 5.f;
// Later orders draw on top: black rim, grey empty part, then the filled part. The skill's bar uses
// 13 and 14 at the same place and so covers this one.
constexpr int kBarBackOrder = 10;
constexpr int kBarMiddleOrder = 11;
constexpr int kBarFrontOrder = 12;
const engine::Color4F kBarBackColour(0.f, 0.f, 0.f, 1.f);
const engine::Color4F kBarMiddleColour(0.5f, 0.5f, 0.5f, 1.f);

// Keeps the shield's picture visible while its points run out.
constexpr int kLowestShieldOpacity = 20;
// Undying lets through at most this share of a hit, less as the HP fall below the reference.
constexpr double kUndyingShare = 0.3;

constexpr engine::Color3B kStaggerTint{225, 124, 150};
constexpr float kTintSeconds = 0.2f;
constexpr float kKnockDistance = 50.f;
constexpr float kKnockSeconds = 1.f;
constexpr float kKnockHeight = 40.f;

const engine::Color3B kUndyingTint(255, 0, 255);
constexpr float kUndyingInset = 20.f;

const engine::Vec2 kMonsterAnchor(0.2f, 0.5f);

}  // namespace

// Centres the bar 2 points above the picture: a width of 100 gives x = 50 - 17.5 = 32.5.
engine::Vec2 FinalStageUnit::barPlace() const {
    const engine::Size& size = getContentSize();
    return engine::Vec2(size.width / 2.f - kBarLength / 2.f, size.height + 2.f);
}

engine::DrawNode* FinalStageUnit::addBarNode(int zOrder) {
    engine::DrawNode* node = engine::DrawNode::create();
    node->setPosition(barPlace());
    addChild(node, zOrder);
    return node;
}

// Changes of HP take effect here: the value is brought into 0 to maximum, then the state follows
// it, then the display. Code that sets hp must call this afterwards.
void FinalStageUnit::updateHP() {
    // The event's listeners may take the unit off the stage's lists; it stays alive to the end of this.
    engine::RefPtr<FinalStageUnit> self(this);
    hp = std::clamp(hp, 0, getMaxHP());
    if (hp > 0) {
        // HP above 0 on a defeated unit stands it up again, as useSkill relies on.
        if (state == Defeated) {
            state = Standing;
            refreshImageFrame();
        } else if (staggerDamage > staggerThreshold) {
            // The sum must exceed the threshold, so reaching it exactly does nothing. It is
            // cleared first, so the next stagger needs a full new sum.
            staggerDamage = 0;
            staggerUnit();
        }
    } else if (state != Defeated) {
        stopAllActions();
        // Set before the event goes out: a listener that leads back into updateHP then finds the
        // unit already defeated, and the event isn't sent twice for one fall.
        state = Defeated;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kDamagedEvent, this);
        refreshImageFrame();
    }
    if (externalHPDisplay) {
        externalHPDisplay(hp, getMaxHP());
        return;
    }
    drawHPBar();
}

// The nodes are made on first use, and later calls redraw just the front: 50 of 200 HP fills 35 x
// 50 / 200 = 8.75 points.
void FinalStageUnit::drawHPBar() {
    if (!hpBarFront) {
        hpBarBack = addBarNode(kBarBackOrder);
        hpBarBack->drawSegment(engine::Vec2(), engine::Vec2(kBarLength, 0.f), kBarBackRadius, kBarBackColour);
        hpBarMiddle = addBarNode(kBarMiddleOrder);
        hpBarMiddle->drawSegment(engine::Vec2(), engine::Vec2(kBarLength, 0.f), kBarRadius, kBarMiddleColour);
        hpBarFront = addBarNode(kBarFrontOrder);
    }
    hpBarFront->clear();
    const float filled = kBarLength * static_cast<float>(hp) / static_cast<float>(getMaxHP());
    hpBarFront->drawSegment(engine::Vec2(), engine::Vec2(filled, 0.f), kBarRadius, hpBarColour);
}

void FinalStageUnit::setHpPercent(float ratio) {
    hp = static_cast<int>(static_cast<float>(getMaxHP()) * std::clamp(ratio, 0.f, 1.f));
    updateHP();
}

void FinalStageUnit::setHpVisible(bool visible) {
    for (engine::DrawNode* node : {hpBarBack, hpBarMiddle, hpBarFront}) {
        if (node) node->setVisible(visible);
    }
}

// The pointers are cleared because drawHPBar builds the bar anew when the front one is null. The
// display gets its first values at the next updateHP; an empty function brings the unit's own bar
// back then.
void FinalStageUnit::setExternalHPDisplay(std::function<void(int hp, int maxHP)> display) {
    for (engine::DrawNode** node : {&hpBarBack, &hpBarMiddle, &hpBarFront}) {
        if (*node) (*node)->removeFromParent();
        *node = nullptr;
    }
    externalHPDisplay = std::move(display);
}

// Opacity follows the points left: 3 of 10 gives 255 x 3 / 10 = 76. Points may fall below 0 when a
// hit exceeds them, and the clamp then holds the opacity at 20.
void FinalStageUnit::setShieldPoints(int points) {
    shield = points;
    if (shieldSprite && shieldMax > 0) {
        const int opacity = std::clamp(255 * shield / shieldMax, kLowestShieldOpacity, 255);
        shieldSprite->setOpacity(static_cast<uint8_t>(opacity));
    }
}

// Hits and heals both come through here, heals as negative amounts. Neither has any effect while a
// skill runs or the unit is ascending.
void FinalStageUnit::addDamage(int amount, bool forceStagger) {
    if (skillActive || ascending) return;
    if (shield > 0) {
        // The shield takes the whole hit, even the one that breaks it: 5 points against 30 leave
        // -25 and the HP untouched. The picture goes with the next call that finds no points.
        setShieldPoints(shield - amount);
    } else {
        if (shieldSprite) {
            shieldSprite->removeFromParent();
            shieldSprite.reset();
        }
        if (undying) {
            // A reference of 0 (undying switched on while down) would divide by nothing: the maximum
            // stands in. Above the reference (healed or restored since) the share stays at its top.
            const double reference =
                undyingReferenceHP > 0.f ? static_cast<double>(undyingReferenceHP) : getMaxHP();
            const double share = std::min(static_cast<double>(hp) / reference, 1.0) * kUndyingShare;
            // With a reference of 200 and 100 HP left the share is 0.5 x 0.3 = 0.15, so a hit of
            // 100 takes 15. The reduced amount is also what counts towards a stagger below.
            amount = static_cast<int>(static_cast<double>(amount) * share);
            // At least 1 HP stays, so no hit defeats the unit while undying is on.
            hp = std::max(hp - amount, 1);
        } else {
            hp -= amount;
        }
    }
    if ((name == "funatsu" && state != HeldPose) || forceStagger) {
        staggerDamage = getMaxHP();
    } else {
        // Hits on a shield add to the sum too; heals lower it, but not below 0.
        staggerDamage = std::max(staggerDamage + amount, 0);
    }
    updateHP();
}

// Stops the unit for one second, with a hop backwards if there is room. A new stagger during that
// time is ignored and doesn't lengthen it.
void FinalStageUnit::staggerUnit() {
    if (state == Staggered) return;
    state = Staggered;
    // Must come before the reactions below are started, or it would stop them too. It also cancels
    // a strike under way.
    stopAllActions();
    const float x = getPositionX();
    float knock = 0.f;
    if (unitType == UnitType::Ally) {
        runAction(engine::Sequence::create(engine::TintTo::create(kTintSeconds, kStaggerTint),
                                           engine::TintTo::create(kTintSeconds, baseColour)));
        showFrame(framePath("FinalStage/%s/%s/%i_stand.png"));
        // The hop may not carry the unit behind its start: an ally at 500 that started at 560 may
        // land on 550, one that started at 540 stays put. Enemies mirror this.
        if (x + kKnockDistance <= startPosition.x) knock = kKnockDistance;
    } else {
        playAnimation("damaged", false);
        if (startPosition.x <= x - kKnockDistance) knock = -kKnockDistance;
    }
    // Knocked back only within a running scene: a hop needs the frame loop to land.
    engine::FiniteTimeAction* reaction = nullptr;
    if (knock != 0.f && kind().can_move && isRunning()) {
        reaction = engine::JumpBy::create(kKnockSeconds, engine::Vec2(knock, 0.f), kKnockHeight, 1);
    } else {
        // The same length as the hop, so the stagger lasts equally long either way.
        reaction = engine::DelayTime::create(kKnockSeconds);
    }
    runAction(engine::Sequence::create(reaction, engine::CallFunc::create([this] {
                                           // setManualDamagedMode changes the state without
                                           // stopping this action, and the held pose must outlast
                                           // it.
                                           if (state != Staggered) return;
                                           state = Standing;
                                           refreshImageFrame();
                                       })));
}

void FinalStageUnit::useShield(int points) {
    if (!shieldSprite) {
        shieldSprite = createShieldSprite();
        shieldSprite->setFlippedX(true);
        shieldSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        shieldSprite->setPosition(centre());
        addChild(shieldSprite.get());
    }
    // Set first, as setShieldPoints measures the opacity against it.
    shieldMax = points;
    setShieldPoints(points);
    shieldSprite->setOpacity(255);
}

void FinalStageUnit::setUndyingOn(bool on) {
    // Taken only while undying is off: switching it on a second time keeps the first reference, so
    // the share doesn't climb back to its top.
    if (!undying) undyingReferenceHP = static_cast<float>(hp);
    undying = on;
    if (on && name == "monster" && !undyingSprite) {
        undyingSprite = createShieldSprite();
        undyingSprite->setColor(kUndyingTint);
        undyingSprite->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        undyingSprite->setPosition(centre() - engine::Vec2(kUndyingInset, 0.f));
        addChild(undyingSprite.get());
    }
    if (!on && undyingSprite) {
        undyingSprite->removeFromParent();
        undyingSprite.reset();
    }
}

// Callers first set the new level or name and a Standing state. The stagger sum is cleared before
// updateHP, so damage from before the change can't stagger the restored unit.
void FinalStageUnit::restoreAfterChange() {
    createAnimations();
    hp = getMaxHP();
    staggerDamage = 0;
    refreshImageFrame();
    updateHP();
}

// A gained level also fills the HP; at the top level nothing changes, HP included.
int FinalStageUnit::upgrade() {
    if (level >= kTopLevel) return level;
    stopAllActions();
    // The stopped actions included the callback that would have ended an attack or stagger, so the
    // state is reset by hand.
    state = Standing;
    ++level;
    restoreAfterChange();
    return level;
}

// Renaming the unit is the transformation: strike and addDamage test the name, so it now strikes
// through shields and loses funatsu's stagger on every hit. A second call finds another name and
// does nothing.
void FinalStageUnit::ascend() {
    if (name != "funatsu") return;
    setAnchorPoint(kMonsterAnchor);
    stopAllActions();
    state = Standing;
    name = "monster";
    restoreAfterChange();
}

// HeldPose keeps moveAndAttack from acting and exempts funatsu from its stagger on every hit.
void FinalStageUnit::setManualDamagedMode(bool on) {
    if (on) {
        state = HeldPose;
        showFrame(framePath("FinalStage/%s/%s/%i_damaged_0.png"));
        return;
    }
    // A unit defeated meanwhile stays down.
    if (state != HeldPose) return;
    state = Standing;
    refreshImageFrame();
}
