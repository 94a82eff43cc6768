// Healing students: one heal with its spread, the paid full heal, and a healer's heal around a point.

#include <cstdio>
#include <cstdlib>

#include "battle/student.h"
#include "battle_ui/visual_extras.h"
#include "data/game_config.h"
#include "services/engine/core/log.h"

namespace {

constexpr float kExtraShare = 0.2f;
constexpr int kCriticalChance = 10;  // in 100
constexpr float kCriticalFactor = 1.5f;

}  // namespace

void Student::healStudent(Student* student, int amount) {
    int spread = amount;
    const int extraBound = static_cast<int>(static_cast<float>(amount) * kExtraShare);
    if (extraBound >= 1) spread += static_cast<int>(lrand48() % extraBound);
    const bool critical = lrand48() % 100 < kCriticalChance;
    const float heal = static_cast<float>(spread) * (critical ? kCriticalFactor : 1.f);
    student->setHP(static_cast<int>(static_cast<float>(student->hp) + heal), true);
    char text[32];
    std::snprintf(text, sizeof(text), "%i", static_cast<int>(heal));
    VisualExtras::addHealingText(student->getParent(), text, student->getPosition(),
                                 critical ? AttackTextType::Critical : AttackTextType::Normal);
    VisualExtras::addHealingEffect(student, HealingType::HaraHeal, 0.f, nullptr);
}

void Student::healStudent() {
    setHP(getMaxHP(), true);
    setAstralSprite();
    if (auraSprite) auraSprite->setVisible(true);
    engine::log("Student '%s' healed.", name.c_str());
}

void Student::recoveryToStudent(engine::Node* healed) {
    if (getSplashRadius() == 0.f && !isRoundAttack()) {
        engine::log("Single target healing not implemented, add ressurection here");
        return;
    }
    const bool aroundItself = isRoundAttack();
    if (!aroundItself && !healed) return;
    const engine::Vec2 centre = aroundItself ? getPosition() : healed->getPosition();
    const float radius = aroundItself ? getRange() : getSplashRadius();
    const int amount = static_cast<int>(getDamage());
    for (Student* student : students) {
        if (student->isBystander() || student->hp <= 0) continue;
        if (GameConfig::distancePow(student->getPosition(), centre) < radius * radius)
            healStudent(student, amount);
    }
}
