// Ascension: a student moves to another stage of its lists, with new pictures, numbers and full HP.

#include <algorithm>
#include <utility>

#include "battle/student.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/core/log.h"

void Student::setLevel(int newLevel, bool animate) {
    // Clamped as at creation: a restore point's stage comes from the save file unchecked.
    level = std::clamp(newLevel, 0, std::max(getMaxLevel() - 1, 0));
    initHuman();
    setHP(getMaxHP(), true);
    if (!animate) {
        // The bar was made afresh (and so shown): hidden again once the stage has finished.
        setHPVisible(!stageFinished);
        return;
    }
    stopAttacking();
    ascending = true;
    setHPVisible(false);
    engine::RefPtr<Student> self(this);
    showUpgradeAnimation([self] {
        self->ascending = false;
        engine::log("%s finished ascending.", self->name.c_str());
        if (!self->stageFinished) self->setHPVisible(true);
    });
}

void Student::levelUp(bool animate) {
    if (level + 1 >= getMaxLevel()) return;
    engine::log("Level up %s: %i->%i", name.c_str(), level, level + 1);
    setLevel(level + 1, animate);
}

void Student::showUpgradeAnimation(std::function<void()> done) {
    engine::log("Showing upgrade animation...");
    if (astralSprite) astralSprite->setVisible(false);
    engine::RefPtr<Student> self(this);
    VisualExtras::createAscensionEffect(
        getParent(), getPosition(),
        [self, done = std::move(done)] {
            if (self->astralSprite) self->astralSprite->setVisible(true);
            self->setHPVisible(true);
            if (done) done();
        },
        false);
}
