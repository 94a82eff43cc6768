// A final-stage unit's frame: choosing a foe in front (or someone of its side to heal), the attack and
// the strike that follows its animation, heals, walking, and how one attack lands on a unit.

#include <cmath>
#include <cstdio>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/bouncing_tama.h"
#include "battle/hit_spread.h"
#include "battle/tama.h"
#include "battle_ui/visual_extras.h"
#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/action/animate.h"

namespace {

// Takes the place of the kind's attack_cooldown while miriota's skill runs; attackTarget picks
// between the two.
constexpr float kMiriotaSkillCooldown = 0.2f;
constexpr float kOnomatopoeiaScale = 1.f;
constexpr float kHealGlowExtraScale = 0.2f;
constexpr int kMoveTag = 5201;

// The numbers are those of attack_type in the unit parameters, so kind().attack_type is compared
// with them directly.
enum AttackType { kNoAttack = 0, kStrike = 1, kStrikeAround = 2, kThrow = 3, kHeal = 4 };

std::string numberText(int value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%i", value);
    return text;
}

// A throw lands only on a foe still standing and shown when it arrives; the flight ends there.
Tama::Hit strikeOnArrival(const UnitAttackInfo& info) {
    // The info is captured by value because the flight outlasts the call that threw it. The cast
    // gives null for a node that is not a unit, and such a node is passed over.
    return [info](engine::Node* reached) -> engine::Node* {
        auto* unit = dynamic_cast<FinalStageUnit*>(reached);
        if (unit && unit->getCurrentHP() > 0 && unit->isVisible()) FinalStageUnit::attackToUnit(unit, info);
        return nullptr;
    };
}

}  // namespace

bool FinalStageUnit::isStanding() const {
    return hp > 0 && isVisible();
}

// Positive means in front. Allies face left: an ally at 300 sees a foe at 220 as 80 ahead and one
// at 350 as -50, behind it. Enemies face right, so the subtraction is turned round.
float FinalStageUnit::distanceAhead(const FinalStageUnit* other) const {
    return unitType == UnitType::Ally ? getPositionX() - other->getPositionX()
                                      : other->getPositionX() - getPositionX();
}

const std::vector<engine::RefPtr<FinalStageUnit>>& FinalStageUnit::foes() const {
    return unitType == UnitType::Ally ? enemies : allies;
}

const std::vector<engine::RefPtr<FinalStageUnit>>& FinalStageUnit::side() const {
    return unitType == UnitType::Ally ? allies : enemies;
}

// One frame: timers first, then the skill, then an attack or heal if the cooldown is over, and a
// walk if no target was found. An inactive unit's cooldown and skill time stand still too.
void FinalStageUnit::moveAndAttack(float dt, float gameTime) {
    if (!active) return;
    // Counted before the state check, so the cooldown also runs during the attack animation: 1 s
    // of cooldown with a 0.4 s animation leaves about 0.6 s of waiting after the strike.
    if (cooldown > 0.f) cooldown -= dt;
    // False means that a timed skill has the frame to itself, with no walking or attacking. On the
    // frame the skill ends it returns true and the unit acts at once.
    if (skillActive && !updateSkill(dt)) return;
    // These states are left elsewhere: Attacking through endAttack, Staggered through
    // staggerUnit's callback, Defeated when updateHP finds HP again, HeldPose through
    // setManualDamagedMode.
    if (state == Attacking || state == Staggered || state == Defeated || state == HeldPose) return;
    if (!battle_grid::timeIsUp(cooldown)) {
        refreshImageFrame();
        return;
    }
    const int type = kind().attack_type;
    if (type == kStrike || type == kStrikeAround || type == kThrow) {
        if (FinalStageUnit* target = findNewTarget()) {
            attackTarget(target, gameTime);
            return;
        }
    } else if (type == kHeal) {
        if (FinalStageUnit* target = findNewHealTarget()) {
            healTarget(target, gameTime);
            return;
        }
    }
    walk(dt);
}

// Moves along x towards the destination, and starts or stops the walking loop just when the state
// changes, so the loop isn't restarted on each frame.
void FinalStageUnit::walk(float dt) {
    const FinalStageUnitParameter& unitKind = kind();
    if (!unitKind.can_move) return;
    const float x = getPositionX();
    // How far the destination lies in the unit's own direction (left for allies, right for enemies).
    const float ahead = unitType == UnitType::Ally ? x - destination.x : destination.x - x;
    if (ahead <= 0.f) {
        // Arrived: it stands there until a foe comes into reach.
        if (state == Walking) {
            // Stopped by tag, so that other actions on the unit, such as the tint of a stagger,
            // run on.
            stopActionByTag(kMoveTag);
            state = Standing;
            refreshImageFrame();
        }
        return;
    }
    if (state != Walking) {
        // Without a "move" animation there is nothing to tag, and the unit still moves.
        if (engine::Action* loop = playAnimation("move", true)) loop->setTag(kMoveTag);
        state = Walking;
    }
    const float step = battle_grid::motionStep(dt, unitKind.move_speed);
    // The last step is cut short to land on the spot: with 3 points left and a step of 5, x
    // becomes the destination, and the next frame finds 0 ahead and stands the unit still.
    if (ahead > step) {
        setPositionX(unitType == UnitType::Ally ? x - step : x + step);
    } else {
        setPositionX(destination.x);
    }
}

// With bothSides the distance counts without its sign: at a reach of 50 a foe 30 behind is found,
// and so is one on the same spot. Without it both are left out. The pointers returned don't keep
// the units alive, so a caller that deals damage must hold them first.
std::vector<FinalStageUnit*> FinalStageUnit::findTargetsInRange(float reach, bool bothSides) const {
    std::vector<FinalStageUnit*> found;
    for (const engine::RefPtr<FinalStageUnit>& foe : foes()) {
        if (!foe->isStanding()) continue;
        float d = distanceAhead(foe.get());
        if (bothSides) {
            d = std::fabs(d);
        } else if (d <= 0.f) {
            continue;
        }
        if (d <= reach) found.push_back(foe.get());
    }
    return found;
}

// Picks the nearest standing foe ahead within attack_range, or null. Of two at the same distance
// the earlier in the list wins, since only a smaller distance replaces it.
FinalStageUnit* FinalStageUnit::findNewTarget() const {
    const float reach = kind().attack_range;
    FinalStageUnit* nearest = nullptr;
    float nearestDistance = 0.f;
    for (const engine::RefPtr<FinalStageUnit>& foe : foes()) {
        if (!foe->isStanding()) continue;
        const float d = distanceAhead(foe.get());
        if (d <= 0.f || d > reach) continue;
        if (!nearest || d < nearestDistance) {
            nearest = foe.get();
            nearestDistance = d;
        }
    }
    return nearest;
}

// Picks the unit of its own side with the lowest share of HP, whatever the distance: 40 of 200
// (0.2) goes before 30 of 100 (0.3). The search starts at 1, so a unit with full HP isn't chosen,
// and null comes back when nobody is hurt.
FinalStageUnit* FinalStageUnit::findNewHealTarget() const {
    FinalStageUnit* weakest = nullptr;
    float weakestRatio = 1.f;
    for (const engine::RefPtr<FinalStageUnit>& unit : side()) {
        if (!unit->isStanding()) continue;
        const float ratio = static_cast<float>(unit->hp) / static_cast<float>(unit->getMaxHP());
        if (ratio < weakestRatio) {
            weakest = unit.get();
            weakestRatio = ratio;
        }
    }
    return weakest;
}

// Shared by attacks and heals. `after` is the last step of an action on the unit, so
// stopAllActions, as in a stagger or defeat, cancels the strike, and the cooldown already set
// stays spent. Without an "attack" animation the sequence holds `after` alone and the strike still
// comes.
void FinalStageUnit::startAttackAnimation(float cooldownSeconds, std::function<void()> after) {
    // The walking loop would otherwise go on setting its own frames over those of the attack.
    stopActionByTag(kMoveTag);
    cooldown = cooldownSeconds;
    state = Attacking;
    std::vector<engine::FiniteTimeAction*> steps;
    if (engine::Animation* animation = animationOf("attack")) {
        currentAnimation = animation;
        steps.push_back(engine::Animate::create(animation));
    }
    steps.push_back(engine::CallFunc::create(std::move(after)));
    runAction(engine::Sequence::create(steps));
}

// The gameTime handed on to the strike is that of the frame in which the attack began.
void FinalStageUnit::attackTarget(FinalStageUnit* target, float gameTime) {
    const float seconds = name == "miriota" && skillActive ? kMiriotaSkillCooldown : kind().attack_cooldown;
    // The target is held until the strike, whatever happens to it meanwhile.
    startAttackAnimation(seconds, [this, held = engine::RefPtr<FinalStageUnit>(target), gameTime] {
        strike(held.get(), gameTime);
    });
}

void FinalStageUnit::healTarget(FinalStageUnit* target, float gameTime) {
    startAttackAnimation(kind().attack_cooldown, [this, held = engine::RefPtr<FinalStageUnit>(target),
                                                  gameTime] { finishHeal(held.get(), gameTime); });
}

// Ends the attack for strike and finishHeal. A recoil may already have staggered the unit, and
// then Staggered must stay until its own callback ends it.
void FinalStageUnit::endAttack() {
    if (state != Attacking) return;  // defeated or held meanwhile
    state = Standing;
    refreshImageFrame();
}

void FinalStageUnit::strike(FinalStageUnit* target, float gameTime) {
    // Striking itself on a shield may defeat the unit, and the stage may then let go of it.
    engine::RefPtr<FinalStageUnit> self(this);
    // Checked before the attack type, so a thrower is hit as well and its projectile isn't
    // launched. The blow costs the target one shield point, 3 becoming 2, and no HP.
    if (target->shield > 0 && name != "monster") {
        // A raised shield turns the attack back on the attacker with all its strength.
        UnitAttackInfo recoil;
        recoil.name = name;
        recoil.damage = static_cast<float>(getMaxHP());
        attackToUnit(this, recoil);
        target->setShieldPoints(target->shield - 1);
        endAttack();
        return;
    }
    // The target may have fallen or been hidden during the animation. Then nothing is struck and
    // no sound plays, but the attack still ends below.
    if (target->isStanding()) {
        const int type = kind().attack_type;
        if (type == kStrikeAround) {
            // The foes are looked up afresh around the attacker; the chosen target only decided
            // that there is a strike.
            strikeAround(kind().attack_range, createAttackInfo());
        } else if (type == kThrow) {
            throwAt(target);
        } else if (type == kStrike) {
            attackToUnit(target, createAttackInfo());
        }
        const std::string sound = getAttackSoundName();
        if (!sound.empty()) AudioManager::getInstance()->playSoundEffect(sound, gameTime);
        if (engine::Node* parent = getParent()) {
            VisualExtras::addOnomatopoeia(parent, static_cast<Onomatopoeia>(getAttackOnomatopoeia()),
                                          type == kStrike ? target->getPosition() : getPosition(),
                                          kOnomatopoeiaScale, false);
        }
    }
    endAttack();
}

// Used by the kStrikeAround attack and by the ticks of timed skills. It reaches foes on both sides
// of the unit, and holding them keeps those still waiting for their blow alive.
void FinalStageUnit::strikeAround(float reach, const UnitAttackInfo& info) {
    // Gathered before any is struck: a defeat may take a unit off the stage's lists.
    const std::vector<FinalStageUnit*> inReach = findTargetsInRange(reach, true);
    const std::vector<engine::RefPtr<FinalStageUnit>> struck(inReach.begin(), inReach.end());
    for (const engine::RefPtr<FinalStageUnit>& unit : struck) attackToUnit(unit.get(), info);
}

// The damage is fixed at the throw, so a level gained during the flight doesn't change it. Under
// its skill tennis aims at the place where the target stands now, not at the unit.
void FinalStageUnit::throwAt(FinalStageUnit* target) {
    engine::Node* parent = getParent();
    const UnitAttackInfo info = createAttackInfo();
    if (skillActive && name == "tennis") {
        BouncingTama::create(this, info, target->getPosition());
    } else if (skillActive && name == "miriota") {
        Tama::createUltiTama(parent, target, getPosition(), name, getThrowSpeed(), strikeOnArrival(info));
    } else {
        Tama::create(parent, target, getPosition(), getThrowImageName(), getThrowSpeed(),
                     strikeOnArrival(info));
    }
}

// Healing is damage with a minus sign: at 90 of 100 HP a heal of 30 gives 120, which updateHP cuts
// to 100, while the text still shows 30. A target that fell during the animation isn't brought
// back.
void FinalStageUnit::finishHeal(FinalStageUnit* target, float gameTime) {
    if (target->isStanding()) {
        const std::string sound = getAttackSoundName();
        if (!sound.empty()) AudioManager::getInstance()->playSoundEffect(sound, gameTime);
        if (engine::Node* targetParent = target->getParent()) {
            VisualExtras::addOnomatopoeia(targetParent, static_cast<Onomatopoeia>(getAttackOnomatopoeia()),
                                          getPosition(), kOnomatopoeiaScale, false);
        }
        const HitSpread heal = spreadHit(getAttackDamage(), kHealExtraShare);
        target->addDamage(-heal.amount);
        if (engine::Node* parent = getParent()) {
            VisualExtras::addHealingText(parent, numberText(heal.amount), target->getPosition(),
                                         heal.critical ? AttackTextType::Critical : AttackTextType::Normal);
        }
        VisualExtras::addHealingEffect(target,
                                       name == "nakamura" ? HealingType::NakamuraHeal : HealingType::HaraHeal,
                                       kHealGlowExtraScale, nullptr);
    }
    endAttack();
}

// The common end of strikes, throws, skill ticks and recoils. The number shown is the hit after
// its spread but before a shield or undying changes it.
void FinalStageUnit::attackToUnit(FinalStageUnit* unit, const UnitAttackInfo& info) {
    if (!unit) return;
    engine::RefPtr<FinalStageUnit> held(unit);
    // Where it stands before the hit: the stage may take a defeated unit off the scene as it hears of it,
    // and the blow that defeated it still shows.
    engine::RefPtr<engine::Node> parent(unit->isRunning() ? unit->getParent() : nullptr);
    const engine::Vec2 point = unit->getPosition();
    // The cast drops the fraction: a skill's 15 x 0.5 = 7.5 goes in as 7.
    const HitSpread hit = spreadHit(static_cast<int>(info.damage), kStrikeExtraShare);
    unit->addDamage(hit.amount, false);
    if (!parent) return;
    VisualExtras::addPunchEffect(parent.get(), point, false);
    VisualExtras::addDamageText(parent.get(), numberText(hit.amount), point,
                                hit.critical ? AttackTextType::Critical : AttackTextType::Normal);
}

// Puts the unit that has advanced farthest first: of allies at 120 and 200 the one at 120, as
// allies walk left. Only the side of `a` is read, so both must be of the same side.
bool FinalStageUnit::compareDistance(const FinalStageUnit* a, const FinalStageUnit* b) {
    if (a->unitType == UnitType::Ally) return a->getPositionX() < b->getPositionX();
    return a->getPositionX() > b->getPositionX();
}

UnitAttackInfo FinalStageUnit::createAttackInfo() const {
    UnitAttackInfo info;
    info.name = name;
    info.damage = static_cast<float>(getAttackDamage());
    return info;
}

// Returns the running action so that the caller can tag it, or null when the unit has no such
// animation.
engine::Action* FinalStageUnit::playAnimation(const char* animationKind, bool loop) {
    engine::Animation* animation = animationOf(animationKind);
    if (!animation) return nullptr;
    currentAnimation = animation;
    engine::ActionInterval* once = engine::Animate::create(animation);
    engine::Action* action = loop ? static_cast<engine::Action*>(engine::RepeatForever::create(once)) : once;
    runAction(action);
    return action;
}

// Shows the movement alone: no strike, no cooldown and no change of state. Stopping all actions
// also drops a strike still waiting for its animation.
void FinalStageUnit::showAttackAnimation() {
    stopAllActions();
    engine::Animation* animation = animationOf("attack");
    if (!animation) return;
    currentAnimation = animation;
    // Back to the picture shown before, whatever the animation's last frame is.
    engine::RefPtr<engine::SpriteFrame> before(getSpriteFrame());
    runAction(
        engine::Sequence::create(engine::Animate::create(animation), engine::CallFunc::create([this, before] {
                                     if (before) setSpriteFrame(before.get());
                                 })));
}
