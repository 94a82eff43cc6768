// Who sits on a seat and whether the astral body is in the fight: copying a character onto an empty
// seat, selling it back, calling the astral body in and sending it away, and standing down at the end.

#include <utility>

#include "battle/student.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"

namespace {

constexpr float kHideSeconds = 1.f;

}  // namespace

void Student::copy(const std::string& character) {
    setCharacter(character);
    setHP(getMaxHP(), true);
    setHPVisible(false);
    initHuman();
}

void Student::sell() {
    endUltimate();
    target.reset();
    setCharacter("generic");
    initHuman();
    level = 0;
    setHP(0, true);
    showAstralAura();
}

void Student::showAstralBody(std::function<void(Student*)> done, bool withEffect) {
    if (isBystander()) return;
    engine::RefPtr<Student> self(this);
    std::function<void()> finish = [self, done = std::move(done)] {
        if (self->astralSprite) self->astralSprite->setVisible(true);
        self->showHP();
        self->showStudentAura();
        if (done) done(self.get());
    };
    if (withEffect) {
        VisualExtras::createAstralActivationEffect(getParent(), name, getPosition(), std::move(finish));
    } else {
        finish();
    }
}

void Student::hideAstralBody() {
    if (isBystander()) return;
    endUltimate();
    stopAttacking();
    engine::Node* fading[] = {astralSprite.get(), auraSprite.get(), hpBarBack.get(), hpBarMiddle.get(),
                              hpBarFront.get()};
    for (engine::Node* node : fading) {
        if (node) node->runAction(engine::FadeOut::create(kHideSeconds));
    }
    if (physicalSprite) physicalSprite->runAction(engine::FadeIn::create(kHideSeconds));
}

void Student::setStageFinished() {
    stageFinished = true;
    if (isBystander()) {
        hideAstralAura();
    } else {
        hideAstralBody();
        removeUltimateBar();
        removeSkillAura();
        if (auraSprite) auraSprite->setVisible(false);
    }
    setHPVisible(false);
}
