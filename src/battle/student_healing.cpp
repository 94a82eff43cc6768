// Healing students: one heal with its spread, the paid full heal, and a healer's heal around a point.

#include <cstdio>

#include "battle/hit_spread.h"
#include "battle/student.h"
#include "battle_ui/visual_extras.h"
#include "data/game_config.h"
#include "services/engine/core/log.h"

void Student::healStudent(Student* student, int amount) {
    const HitSpread heal = spreadHit(amount, kHealExtraShare);
    // setHP stops at the maximum, while the text shows the whole spread amount: a heal of 30 on a
    // student at 90 of 100 adds 10 and still reads 30.
    student->setHP(student->hp + heal.amount, true);
    char text[32];
    std::snprintf(text, sizeof(text), "%i", heal.amount);
    VisualExtras::addHealingText(student->getParent(), text, student->getPosition(),
                                 heal.critical ? AttackTextType::Critical : AttackTextType::Normal);
    VisualExtras::addHealingEffect(student, HealingType::HaraHeal, 0.f, nullptr);
}

// The HP comes first because raising it from zero lets setHP clear the fainted state before the
// body is set again. The aura that setHP hid on fainting has to be shown here.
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
    // A round attack takes precedence over a splash radius and needs no healed node, since it
    // heals around the student itself.
    const bool aroundItself = isRoundAttack();
    if (!aroundItself && !healed) return;
    const engine::Vec2 centre = aroundItself ? getPosition() : healed->getPosition();
    const float radius = aroundItself ? getRange() : getSplashRadius();
    const int amount = static_cast<int>(getDamage());
    for (Student* student : students) {
        // Fallen students are passed over, so this heal brings nobody back.
        if (student->isBystander() || student->hp <= 0) continue;
        // Squares are compared, which spares a root. The edge is outside: at radius 100 a student
        // exactly 100 away gets nothing.
        if (GameConfig::distancePow(student->getPosition(), centre) < radius * radius)
            healStudent(student, amount);
    }
}
