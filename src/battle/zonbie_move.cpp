// A zombie's frame: debuff count-down, stun, the shield crash, its attacks and its walk along the path.

#include <cmath>

#include "battle/attack_info.h"
#include "battle/battle_grid.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_ui/visual_extras.h"
#include "data/game_config.h"
#include "services/audio_manager.h"

namespace {

constexpr int kScreenHeight = 1136;

int sign(float value) {
    return (value > 0.f) - (value < 0.f);
}

// The kinds that hit every student in reach at once.
bool hitsEveryone(const std::string& kind) {
    return kind == "kagaku" || kind == "mini_boss_4" || kind == "ouendan" || kind == "mini_boss_6";
}

bool cheers(const std::string& kind) {
    return kind == "ouendan" || kind == "mini_boss_6";
}

bool poisons(const std::string& kind) {
    return kind == "kagaku" || kind == "mini_boss_4";
}

// Zombies never go for the class representative, the empty seats, the fainted, nor a student caught in
// the middle of an ascension during its ultimate.
bool isTarget(const Student* student) {
    return !student->is("nakamura") && !student->is("generic") && student->getHP() > 0 &&
           !(student->isUltimateActive() && student->isAscending());
}

}  // namespace

void Zonbie::holdBody(bool held) {
    // Pausing a node holds only its own actions, so the body's animation is held with it.
    if (held) {
        engine::Sprite::pause();
        if (body) body->pause();
    } else {
        engine::Sprite::resume();
        if (body) body->resume();
    }
}

void Zonbie::pause() {
    holdBody(true);
    for (Mark* mark : {&slowMark, &stunMark, &blindMark}) {
        if (mark->get()) mark->sprite->pause();
    }
}

// A zombie that is still stunned is let go here as well; its next move holds it again.
void Zonbie::resume() {
    holdBody(false);
    for (Mark* mark : {&slowMark, &stunMark, &blindMark}) {
        if (mark->get()) mark->sprite->resume();
    }
}

// The timers run on below zero. Slow and blind also count down during a stun, while the attack
// timer and the walk stand still because the stun returns first.
bool Zonbie::move(float dt, float gameTime) {
    slowTime -= dt;
    stunTime -= dt;
    blindTime -= dt;
    if (slowTime < 0.f) {
        // Back to full speed. setDebuffSlow compares with this ratio, so without the reset a
        // weaker slow would be refused for good.
        slowRatio = 1.f;
        removeMark(slowMark);
    }
    // A stun holds the zombie and its body but not its marks: the stun mark loops to show it.
    if (stunTime > 0.f) {
        // Tested so that the body is held once, not on each frame of the stun.
        if (!isPaused()) holdBody(true);
        return true;
    }
    removeMark(stunMark);
    if (isPaused()) holdBody(false);

    if (crashIntoShield()) return true;

    // Keeps falling while the zombie is blind, so one whose interval ran out meanwhile attacks as
    // soon as the blindness has passed.
    attackTimer -= dt;
    if (blindTime < 0.f) {
        removeMark(blindMark);
        if (attackTimer < 0.f) attackStudents(gameTime);
    }
    return walk(dt);
}

// Looks for the nearest shielded student in reach. The range is squared to match distancePow: a
// range of 100 is compared as 10000. On a tie the student listed first is kept.
bool Zonbie::crashIntoShield() {
    if (!Student::anyShieldRaised()) return false;
    const float reach = kind().attack_range * kind().attack_range;
    Student* nearest = nullptr;
    float nearestDistance = 0.f;
    for (Student* student : Student::students) {
        if (student->getShield() <= 0) continue;
        const float distance = GameConfig::distancePow(getPosition(), student->getPosition());
        if (distance >= reach) continue;
        if (!nearest || distance < nearestDistance) {
            nearest = student;
            nearestDistance = distance;
        }
    }
    if (!nearest) return false;
    nearest->addDamage(getReachDamage());
    AttackInfo crash;
    // The crash counts for the zombie's full maximum HP, whatever it has left, and goes through
    // the students' own attack routine.
    crash.damage = static_cast<float>(getMaxHP());
    Student::attackToZonbie(this, crash);
    return true;
}

void Zonbie::attackStudents(float gameTime) {
    const float reach = kind().attack_range * kind().attack_range;
    const int attackDamage = getAttackDamage();
    if (hitsEveryone(kindName)) {
        for (Student* student : Student::students) {
            if (!isTarget(student) || GameConfig::distancePow(getPosition(), student->getPosition()) >= reach)
                continue;
            student->addDamage(attackDamage);
            student->showDamagedAnimation();
        }
        // The cheer and the cloud appear on each attack, even when no student was in reach; the
        // single-target branch plays its sound only on a hit.
        if (engine::Node* parent = getParent()) {
            if (cheers(kindName)) {
                VisualExtras::addOnomatopoeia(parent, Onomatopoeia::OuendanAttack, getPosition(), 1.f, false);
            }
            if (poisons(kindName)) VisualExtras::addPoisonCloud(parent, getPosition());
        }
    } else {
        Student* nearest = nullptr;
        float nearestDistance = 0.f;
        for (Student* student : Student::students) {
            if (!isTarget(student)) continue;
            const float distance = GameConfig::distancePow(getPosition(), student->getPosition());
            if (distance >= reach) continue;
            if (!nearest || distance < nearestDistance) {
                nearest = student;
                nearestDistance = distance;
            }
        }
        if (nearest) {
            AudioManager::getInstance()->playSoundEffect(SoundEffect::ZombieAttack, gameTime);
            nearest->addDamage(attackDamage);
            nearest->showDamagedAnimation();
        }
    }
    // Restarted in full even when nobody was hit, so a student who comes into reach just
    // afterwards has up to a whole interval before the next attack.
    attackTimer = kind().attack_interval;
}

bool Zonbie::walk(float dt) {
    const float step = battle_grid::motionStep(dt, speed * slowRatio);
    const engine::Vec2 direction(static_cast<float>(directionX), static_cast<float>(directionY));
    // A step that exactly uses up the stretch leaves 0, and the turn follows on the next frame.
    if (remainingDistance >= step) {
        setPosition(getPosition() + direction * step);
        remainingDistance -= step;
    } else {
        // The rest of the step is not carried into the next segment.
        setPosition(getPosition() + direction * remainingDistance);
        remainingDistance = 0.f;
        // No further point means the path is done. An empty path ends here too, after its first
        // cell.
        if (pathIndex + 1 >= static_cast<int>(path.size())) return false;
        const engine::Vec2 from = path[pathIndex];
        const engine::Vec2 to = path[pathIndex + 1];
        ++pathIndex;
        // Only the sign is kept, so the direction is -1, 0 or 1 per axis and the length is worked
        // out separately below.
        directionX = sign(to.x - from.x);
        directionY = sign(to.y - from.y);
        setDirecteAnimation();
        const float cellsX = std::abs(to.x - from.x);
        const float cellsY = std::abs(to.y - from.y);
        const float absX = static_cast<float>(std::abs(directionX));
        const float absY = static_cast<float>(std::abs(directionY));
        if (pathIndex + 1 < static_cast<int>(path.size())) {
            remainingDistance = absX * cellsX * kCellSize + absY * cellsY * kCellSize;
        } else {
            // The last stretch ends 56 points past the cell before the final one: three cells give
            // 2 * 112 + 56 = 280 instead of 336, and a single cell gives 56.
            remainingDistance = absX * ((cellsX - 1.f) * kCellSize + kStopShort) +
                                absY * ((cellsY - 1.f) * kCellSize + kStopShort);
        }
    }
    // Zombies lower on the screen are drawn in front: y 400 gives 736, y 500 gives 636.
    setLocalZOrder(static_cast<int>(static_cast<float>(kScreenHeight) - getPositionY()));
    return true;
}
