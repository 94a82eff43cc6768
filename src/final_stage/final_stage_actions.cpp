// The player's actions: what the selection box's buttons and the toolbar's items do. Each checks its
// price first and, when it cannot be paid, says why in a fading message and changes no counter. A
// student's call, revival or ascension can be bought once at a time: while its effect plays the student
// is pending and the box shows it busy.

#include <algorithm>

#include "battle_ui/messages_box.h"
#include "battle_ui/toolbar.h"
#include "battle_ui/visual_extras.h"
#include "data/game_control.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/core/log.h"
#include "services/language_manager.h"

namespace {

constexpr int kShieldItemPoints = 5;
constexpr const char* kFlameItem = "shujinkou_item";
constexpr const char* kShieldItem = "shujinkou_item_2";

}  // namespace

// The order of the tests matters: a student still waiting to be called in is sorted out before the
// HP is looked at, so HP only decides between revival and ascension for one already on the field.
// refreshStudentsBar picks its price by the same order, so the two must change together.
void FinalStage::mainAction() {
    // Held in a local reference because the actions below call deselect(), which resets
    // selectedUnit while the unit is still in use.
    engine::RefPtr<FinalStageUnit> unit = selectedUnit;
    if (!unit || isPending(unit.get())) return;
    if (!isOnField(unit.get())) {
        summonUnit(unit.get());
    } else if (unit->getCurrentHP() <= 0) {
        if (!messagesBox->ressingIsDisabled()) reviveUnit(unit.get());
    } else if (unit->getUpgradeCost() >= 1 && !messagesBox->ascensionIsDisabled()) {
        ascendUnit(unit.get());
    }
}

// Callers run this before any effect, so a refusal leaves nothing to undo. A price equal to the
// points held is accepted: with 30 points, 30 passes and 31 is refused.
bool FinalStage::payCost(int price) {
    if (cost < price) {
        showFadingMessage("game_cost_depleted");
        return false;
    }
    removeCost(price);
    return true;
}

void FinalStage::summonUnit(FinalStageUnit* unit) {
    if (!payCost(unit->getCostValue())) return;
    // The callback captures this reference by value, so the student outlives the effect whatever
    // happens to the selection meanwhile.
    engine::RefPtr<FinalStageUnit> called(unit);
    VisualExtras::addSmallSkillText(this, unit->getPosition(), "launch");
    AudioManager::getInstance()->playSoundEffect(SoundEffect::Override, 0.f);
    // Set before the effect is created, so the callback's clearing always comes after it and
    // cannot leave the student pending for good.
    setPending(unit, true);
    VisualExtras::createAstralActivationEffect(this, unit->getName(), unit->getPosition(), [this, called] {
        setPending(called.get(), false);
        restoreUnit(called.get(), called->getPosition());
    });
    deselect();
    messagesBox->showSkillBox("shujinkou", SkillType::Launch, "");
}

void FinalStage::reviveUnit(FinalStageUnit* unit) {
    if (!payCost(unit->getHealValue())) return;
    engine::RefPtr<FinalStageUnit> patient(unit);
    // The selection box outranks Hara's cut-in: it goes first, or the cut-in would be refused.
    deselect();
    // Only the cut-in and its text depend on Hara; without her standing, the paid revival still
    // goes ahead.
    if (hara && isStanding(hara.get())) {
        messagesBox->showSkillBox("hara", SkillType::Heal, "");
        VisualExtras::addSmallSkillText(this, hara->getPosition(), "hara");
    }
    AudioManager::getInstance()->playSoundEffect(SoundEffect::Resurrection, 0.f);
    setPending(unit, true);
    // The revived stand where the healer started, in their own row.
    const float x = hara ? hara->getStartingPosition().x : unit->getPositionX();
    // Fixed now and captured by value, so later movement does not shift it. If Hara starts at x
    // 200 and the student at y 310, the student gets up at (200, 310); without Hara the student's
    // present x is used.
    const engine::Vec2 point(x, unit->getStartingPosition().y);
    VisualExtras::addHealingEffect(unit, HealingType::HaraHeal, 0.2f, [this, patient, point] {
        setPending(patient.get(), false);
        restoreUnit(patient.get(), point);
    });
}

void FinalStage::ascendUnit(FinalStageUnit* unit) {
    if (!payCost(unit->getUpgradeCost())) return;
    engine::RefPtr<FinalStageUnit> ascending(unit);
    unit->setVisible(false);
    VisualExtras::addSmallSkillText(this, unit->getPosition(), "ascension");
    AudioManager::getInstance()->playSoundEffect(SoundEffect::Ascension, elapsedTime);
    deselect();
    messagesBox->showSkillBox(unit->getName(), SkillType::Ascension, "");
    // The unit is hidden during the effect, and this flag is what keeps isOnField true for it.
    // Without it the bar would show the call price, as for a student not yet summoned.
    unit->setAscending(true);
    setPending(unit, true);
    VisualExtras::createAscensionEffect(
        this, unit->getPosition(),
        [this, ascending] {
            // Both marks are cleared ahead of the mayRestore test, so a student who may not come
            // back is not left pending or ascending.
            setPending(ascending.get(), false);
            ascending->setAscending(false);
            // After the wipe nobody comes back, ascended or not.
            if (!mayRestore()) return;
            ascending->upgrade();
            ascending->setVisible(true);
        },
        ascending->getName() == "yanki");
}

void FinalStage::skillForExoticMatter() {
    engine::RefPtr<FinalStageUnit> unit = selectedUnit;
    if (!unit) return;
    if (unit->getCurrentHP() <= 0) {
        showFadingMessage("game_student_fainted");
        return;
    }
    const int price = unit->getSkillCost();
    const bool freePlay = GameControl::getInstance()->devIsFreePlay();
    // Holding 3 with a price of 5 is refused in normal play; under free play it goes on and min(5,
    // max(3, 0)) takes the 3.
    if (exoticMatter < price && !freePlay) {
        showFadingMessage("game_exotic_matter_depleted");
        return;
    }
    // Free play pays what there is and no more.
    removeExoticMatter(std::min(price, std::max(exoticMatter, 0)));
    deselect();
    useUnitSkill(unit.get());
}

void FinalStage::skillForItem() {
    engine::RefPtr<FinalStageUnit> unit = selectedUnit;
    if (!unit) return;
    if (unit->getCurrentHP() <= 0) {
        showFadingMessage("game_student_fainted");
        return;
    }
    // This call is both the test and the payment, so it has to follow the HP check, or a fainted
    // student would cost an item. Unlike payToolbarItem, it makes no exception for free play.
    if (!GameControl::getInstance()->addItems(unit->getSkillItemName(), -1)) {
        showFadingMessage("game_item_depleted");
        return;
    }
    deselect();
    toolbar->updateItems(containedCost);
    useUnitSkill(unit.get());
}

// Shared by both skill buttons and the flame item. It checks and charges nothing: callers must
// already have made sure of the HP and the payment.
void FinalStage::useUnitSkill(FinalStageUnit* unit) {
    if (unit->getName() == "shujinkou") {
        VisualExtras::addBigSkillText(this, unit->getName());
    } else {
        VisualExtras::addSmallSkillText(this, unit->getPosition(), unit->getName());
    }
    messagesBox->showSkillBox(unit->getName(), SkillType::Skill, "");
    unit->useSkill();
}

bool FinalStage::protagonistStands() {
    if (!shujinkou) return false;
    if (shujinkou->getCurrentHP() <= 0) {
        showFadingMessage("game_student_fainted");
        return false;
    }
    return true;
}

bool FinalStage::payToolbarItem(const std::string& item) {
    GameControl* control = GameControl::getInstance();
    // Short-circuiting means that free play never reaches addItems, so the stock stays as it is.
    if (control->devIsFreePlay() || control->addItems(item, -1)) return true;
    showFadingMessage("game_item_depleted");
    return false;
}

void FinalStage::useFlameItem() {
    // The standing check comes first in the condition, so no item is taken when the protagonist is
    // missing or down.
    if (!protagonistStands() || !payToolbarItem(kFlameItem)) return;
    useUnitSkill(shujinkou.get());
    toolbar->updateItems(containedCost);
}

void FinalStage::useShieldItem() {
    if (!protagonistStands() || !payToolbarItem(kShieldItem)) return;
    VisualExtras::addBigSkillText(this, "shujinkou_2");
    messagesBox->showSkillBox("shujinkou", SkillType::Shield, "");
    shujinkou->useShield(kShieldItemPoints);
    toolbar->updateItems(containedCost);
}

void FinalStage::openContainer() {
    if (containedCost <= 0) {
        if (shujinkou)
            VisualExtras::showBubbleMessage(shujinkou.get(), localizedText("game_contained_cost_depleted"));
        return;
    }
    engine::log("Adding %i contained dark matter.", containedCost);
    // Must run before the reset below, which would otherwise leave nothing to hand over.
    addCost(containedCost);
    containedCost = 0;
    AudioManager::getInstance()->playSoundEffect(SoundEffect::FlaskContainer, 0.f);
    // The stage's own container, now empty; the saved one is not the stage's to show.
    toolbar->updateItems(containedCost);
}

void FinalStage::showFadingMessage(const std::string& key) {
    VisualExtras::showFadingMessage(this, localizedText(key));
}

bool FinalStage::isPending(const FinalStageUnit* unit) const {
    return std::any_of(
        pendingUnits.begin(), pendingUnits.end(),
        [unit](const engine::RefPtr<FinalStageUnit>& pending) { return pending.get() == unit; });
}

void FinalStage::setPending(FinalStageUnit* unit, bool pending) {
    // Erasing first keeps at most one entry per unit and makes clearing a unit that is not listed
    // harmless. It also drops the list's own reference, so the caller must hold another one, as
    // the callbacks do through their captures.
    pendingUnits.erase(std::remove(pendingUnits.begin(), pendingUnits.end(), unit), pendingUnits.end());
    if (pending) pendingUnits.emplace_back(unit);
}

bool FinalStage::isOnField(const FinalStageUnit* unit) {
    return unit->isVisible() || unit->isAscending();
}
