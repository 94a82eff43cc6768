// How one student attack reaches the zombies it strikes.

#include <algorithm>
#include <cstdio>

#include "battle/hit_spread.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_ui/visual_extras.h"
#include "data/game_config.h"
#include "data/game_control.h"
#include "data/record_lookup.h"

namespace {

constexpr float kStrong = 1.5f;
constexpr float kWeak = 0.5f;

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The struck zombie and, with a splash, every other living zombie of the battle within its radius.
std::vector<Zonbie*> struckBy(Zonbie* zombie, float splashRadius) {
    std::vector<Zonbie*> struck{zombie};
    // Without a splash only the struck zombie is returned, and Zonbie::zonbies is not walked.
    if (splashRadius <= 0.f) return struck;
    // Squared to match distancePow. The test is strict, so a zombie exactly at the radius is not
    // reached.
    const float reach = splashRadius * splashRadius;
    for (Zonbie* other : Zonbie::zonbies) {
        if (other != zombie && GameConfig::distancePow(other->getPosition(), zombie->getPosition()) < reach) {
            struck.push_back(other);
        }
    }
    return struck;
}

// A debuff lands only when its time is above zero and the zombie is not immune to that kind; each
// is tested apart, so immunity to one leaves the others.
void layDebuffs(Zonbie* zombie, const AttackInfo& info) {
    if (info.dotTime > 0.f && !zombie->isDotImmune()) {
        zombie->setDebuffDot(info.dotTime, static_cast<int>(info.dotDamage));
    }
    if (info.slowTime > 0.f && !zombie->isSlowImmune()) zombie->setDebuffSlow(info.slowTime, info.slowRatio);
    if (info.blindTime > 0.f && !zombie->isBlindImmune()) zombie->setDebuffBlind(info.blindTime);
    if (info.stunTime > 0.f && !zombie->isStunImmune()) zombie->setDebuffStun(info.stunTime);
}

}  // namespace

// The strong list is asked first, so a zombie image in both lists counts as strong; one in neither
// gives 1.
float Student::getAffinityMultiplier(const std::string& studentName, const std::string& zombieImageName) {
    const StudentParameter& student = recordOf(GameControl::student_parameters, studentName);
    if (contains(student.strong, zombieImageName)) return kStrong;
    if (contains(student.weak, zombieImageName)) return kWeak;
    return 1.f;
}

// The numbers are fixed when this is called: a projectile strikes with those of its launch, even
// if the student ascends during the flight.
AttackInfo Student::createAttackInfo() const {
    AttackInfo info;
    info.name = name;
    info.damage = getDamage();
    info.dotTime = getDebuffDotTime();
    info.dotDamage = static_cast<float>(getDebuffDotDamage());
    info.blindTime = getDebuffBlindTime();
    info.slowTime = getDebuffSlowTime();
    info.slowRatio = getDebuffSlowRatio();
    info.stunTime = getDebuffStunTime();
    info.splashRadius = getSplashRadius();
    return info;
}

void Student::attackToZonbie(Zonbie* zombie, const AttackInfo& info) {
    // The struck are gathered before the first hit, so damage is never dealt while walking
    // Zonbie::zonbies. Splashed zombies take the same base damage, without falloff by distance.
    for (Zonbie* struck : struckBy(zombie, info.splashRadius)) {
        const float affinity = getAffinityMultiplier(info.name, struck->getImageName());
        // Affinity is looked up per struck zombie, and the cast drops the fraction: 15 damage
        // against a weak match is 7.5, passed on as 7.
        const HitSpread hit = spreadHit(static_cast<int>(info.damage * affinity), kStrikeExtraShare);
        struck->damage(hit.amount);
        layDebuffs(struck, info);
        // Only the pictures need a parent; damage and debuffs are already applied.
        if (engine::Node* parent = struck->getParent()) {
            VisualExtras::addPunchEffect(parent, struck->getPosition(), false);
            char text[32];
            std::snprintf(text, sizeof(text), "%i", hit.amount);
            VisualExtras::addDamageText(parent, text, struck->getPosition(),
                                        hit.critical ? AttackTextType::Critical : AttackTextType::Normal);
        }
    }
}
