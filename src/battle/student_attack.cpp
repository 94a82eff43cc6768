// The student's attack cycle, run by the battle every frame: blinking, the running ultimate, the choice of
// what to strike (or heal), the wind-up with the facing's animation, and the strike itself.

#include <cmath>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/bouncing_tama.h"
#include "battle/student.h"
#include "battle/tama.h"
#include "battle/zonbie.h"
#include "battle_ui/visual_extras.h"
#include "data/game_config.h"
#include "services/audio_manager.h"
#include "services/engine/action/action_delay.h"
#include "services/engine/action/action_fade.h"
#include "services/engine/action/action_sequence.h"

namespace {

constexpr float kBlinkShowTime = 0.1f;
// How close further zombies must stand to the target for "cute"'s gifts to reach them too.
constexpr float kCuteExtraReach = 100.f;
constexpr float kOnomatopoeiaScale = 1.f;
// Among the units (whose order is 1136 minus their y) but under the punch bursts and damage numbers, so
// the number stays readable.
constexpr bool kOnomatopoeiaOnTop = false;
constexpr float kQuarterTurn = 0.78539816f;  // pi / 4

enum Facing { kDown = 0, kUp = 1, kLeft = 2, kRight = 3 };

// The facing toward `to`; on a boundary the first matching test wins.
int facingTowards(const engine::Vec2& from, const engine::Vec2& to) {
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    if (angle >= -kQuarterTurn && angle <= kQuarterTurn) return kRight;
    if (angle >= kQuarterTurn && angle <= 3.f * kQuarterTurn) return kUp;
    if (angle >= -3.f * kQuarterTurn && angle <= -kQuarterTurn) return kDown;
    return kLeft;
}

// The marked zombie when it stands in reach, else the zombie in reach furthest along the path; on equal
// standing the earlier in the battle's list. One pass, as the battle asks this of every seat every frame.
Zonbie* zombieToAttack(const engine::Vec2& from, float reachSquared, const Zonbie* marked) {
    Zonbie* best = nullptr;
    for (Zonbie* zombie : Zonbie::zonbies) {
        if (GameConfig::distancePow(zombie->getPosition(), from) >= reachSquared) continue;
        if (zombie == marked) return zombie;
        if (!best || Zonbie::compare(zombie, best)) best = zombie;
    }
    return best;
}

// The hurt student in reach with the lowest HP ratio; on equal ratios the earlier in the battle's list.
Student* studentToHeal(const engine::Vec2& from, float reachSquared) {
    Student* best = nullptr;
    for (Student* student : Student::students) {
        if (student->getHPRatio() == 1.f) continue;
        if (GameConfig::distancePow(student->getPosition(), from) >= reachSquared) continue;
        if (!best || Student::compare(student, best)) best = student;
    }
    return best;
}

// What one throw reaches: the target and, for "cute" past her first stage, further zombies near it (in
// the battle's order, never the target twice) until there is one per stage reached.
std::vector<engine::Node*> throwTargets(const Student& student, engine::Node* target) {
    std::vector<engine::Node*> targets{target};
    if (!student.is("cute") || student.getLevel() <= 0) return targets;
    const size_t wanted = static_cast<size_t>(student.getLevel()) + 1;
    const float reachSquared = kCuteExtraReach * kCuteExtraReach;
    for (Zonbie* zombie : Zonbie::zonbies) {
        if (targets.size() >= wanted) break;
        if (zombie != target &&
            GameConfig::distancePow(zombie->getPosition(), target->getPosition()) < reachSquared) {
            targets.push_back(zombie);
        }
    }
    return targets;
}

// A projectile's hit that strikes the zombie it reached with `info`; the flight ends there.
Tama::Hit strikeOnArrival(const AttackInfo& info) {
    return [info](engine::Node* reached) -> engine::Node* {
        if (auto* zombie = dynamic_cast<Zonbie*>(reached)) Student::attackToZonbie(zombie, info);
        return nullptr;
    };
}

// A healer's projectile heals around the student it reached. It holds the healer, so a healer sold or
// cleared from the battle meanwhile still heals and is released only when the flight ends.
Tama::Hit healOnArrival(Student* healer) {
    return [self = engine::RefPtr<Student>(healer)](engine::Node* reached) -> engine::Node* {
        self->recoveryToStudent(reached);
        return nullptr;
    };
}

void throwAt(Student& student, engine::Node* target, const engine::Vec2& origin) {
    engine::Node* parent = student.getParent();
    const AttackInfo info = student.createAttackInfo();
    const bool ultimate = student.isUltimateActive();
    if (ultimate && student.is("tennis")) {
        BouncingTama::create(&student, info, target->getPosition());
    } else if (ultimate && student.is("miriota")) {
        Tama::createUltiTama(parent, target, origin, student.getName(), student.getThrowSpeed(),
                             strikeOnArrival(info));
    } else {
        Tama::create(parent, target, origin, student.getThrowImageName(), student.getThrowSpeed(),
                     student.isRecovery() ? healOnArrival(&student) : strikeOnArrival(info));
    }
}

// A melee strike on the target and, for a student that strikes all around itself, every other zombie in
// range of `origin`; each struck with its own attack. Returns how many were struck.
size_t strikeInReach(Student& student, Zonbie* target, const engine::Vec2& origin) {
    std::vector<Zonbie*> struck{target};
    if (student.isRoundAttack()) {
        const float range = student.getRange();
        for (Zonbie* zombie : Zonbie::zonbies) {
            if (zombie != target && GameConfig::distancePow(zombie->getPosition(), origin) < range * range) {
                struck.push_back(zombie);
            }
        }
    }
    for (Zonbie* zombie : struck) Student::attackToZonbie(zombie, student.createAttackInfo());
    return struck.size();
}

}  // namespace

int Student::attack(float dt, Zonbie* targetedZombie, float gameTime) {
    if (isBystander() || frozen || ascending) return 0;
    blink(dt);
    if (ultimateActive && !updateUltimate(dt)) return 0;
    if (hp <= 0) return 0;
    attackTimer -= dt;
    cooldownTimer -= dt;
    if (!battle_grid::timeIsUp(cooldownTimer)) return 0;
    searchTarget(targetedZombie, attacking);
    if (!target) {
        stopAttacking();
        setAstralSprite();
        return 0;
    }
    if (!attacking) {
        beginAttack();
        return 0;
    }
    if (!battle_grid::timeIsUp(attackTimer)) return 0;
    strike(gameTime);
    cooldownTimer = getCooldownTime();
    return 1;
}

void Student::blink(float dt) {
    if (!blinkSprite) return;
    if (blinkTimer > 0.f) {
        blinkTimer -= dt;
        return;
    }
    blinkTimer = blinkInterval;
    blinkSprite->runAction(
        engine::Sequence::create({engine::FadeIn::create(0.f), engine::DelayTime::create(kBlinkShowTime),
                                  engine::FadeOut::create(0.f)}));
}

void Student::beginAttack() {
    stopAttacking();
    attacking = true;
    attackTimer = getAttackTime();
    attackAction = attackActions[facingTowards(getPosition(), target->getPosition())];
    if (astralSprite && attackAction) astralSprite->runAction(attackAction.get());
    if (blinkSprite) blinkSprite->setVisible(false);
}

void Student::strike(float gameTime) {
    attacking = false;
    engine::Node* parent = getParent();
    // Where the astral body stands, in the space of the parent that takes the projectiles and effects.
    const engine::Vec2 world =
        convertToWorldSpace(astralSprite ? astralSprite->getPosition() : engine::Vec2());
    const engine::Vec2 origin = parent ? parent->convertToNodeSpace(world) : world;

    bool singleMelee = false;
    if (!getThrowImageName().empty()) {
        for (engine::Node* aimedAt : throwTargets(*this, target.get())) throwAt(*this, aimedAt, origin);
    } else if (isRecovery()) {
        recoveryToStudent(target.get());
        if (blinkSprite) blinkSprite->setVisible(true);
    } else if (auto* zombie = dynamic_cast<Zonbie*>(target.get())) {
        singleMelee = strikeInReach(*this, zombie, origin) == 1;
        if (isRoundAttack() && blinkSprite) blinkSprite->setVisible(true);
    }

    const std::string sound = getAttackSoundName();
    if (!sound.empty()) AudioManager::getInstance()->playSoundEffect(sound, gameTime);
    const int onomatopoeia = getAttackOnomatopoeia();
    if (onomatopoeia != 0) {
        VisualExtras::addOnomatopoeia(parent, static_cast<Onomatopoeia>(onomatopoeia),
                                      singleMelee ? target->getPosition() : origin, kOnomatopoeiaScale,
                                      kOnomatopoeiaOnTop);
    }
}

void Student::searchTarget(Zonbie* targetedZombie, bool keepWhileAttacking) {
    if (targetedZombie && target.get() != targetedZombie) target.reset();
    const float range = getRange();
    const float reachSquared = range * range;
    // Asked once: the search runs every frame for every student without a target in reach.
    const bool healer = isRecovery();
    if (target && healer) {
        if (target->getParent() != getParent()) target.reset();
    } else if (target) {
        const auto* zombie = dynamic_cast<const Zonbie*>(target.get());
        const bool beaten = !zombie || zombie->getHP() < 1;
        const bool away = GameConfig::distancePow(target->getPosition(), getPosition()) > reachSquared;
        if (beaten || (!keepWhileAttacking && away)) target.reset();
    }
    if (target) return;
    if (healer) {
        target = studentToHeal(getPosition(), reachSquared);
    } else {
        target = zombieToAttack(getPosition(), reachSquared, targetedZombie);
    }
}
