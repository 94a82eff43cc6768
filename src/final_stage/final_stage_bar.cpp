// The students bar and the selection: which student a tap picks, what the selection box offers for it,
// and how far each button's progress line has come.

#include "battle_ui/messages_box.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "final_stage/final_students_bar.h"

void FinalStage::selectUnit(FinalStageUnit* unit) {
    if (!unit) return;
    if (selectedUnit == unit) {
        deselect();
        return;
    }
    selectedUnit = unit;
    refreshSelection();
}

void FinalStage::deselect() {
    selectedUnit.reset();
    if (messagesBox) messagesBox->hideSelectionBox();
}

void FinalStage::refreshSelection() {
    if (!selectedUnit) {
        messagesBox->hideSelectionBox();
        return;
    }
    messagesBox->showSelectionBox(selectedUnit.get(), cost, exoticMatter, isPending(selectedUnit.get()));
}

void FinalStage::setBarEnabled(bool enabled) {
    studentsBar->setButtonsEnabled(enabled);
}

// Each button measures the cost points against the student's next price: the call while it waits, the
// revival once it has fainted, the ascension while it stands (no line once it cannot ascend further).
// The portrait is gray while the student cannot fight or its button takes no touches.
void FinalStage::refreshStudentsBar() {
    const std::vector<StudentBody>& bodies = studentBodies();
    for (size_t i = 0; i < bodies.size(); ++i) {
        const FinalStageUnit* unit = findAlly(bodies[i].key);
        if (!unit) continue;
        int price = 0;
        bool lineShown = true;
        bool gray = true;
        if (!isOnField(unit)) {
            price = unit->getCostValue();
        } else if (unit->getCurrentHP() <= 0) {
            price = unit->getHealValue();
        } else {
            price = unit->getUpgradeCost();
            lineShown = price >= 1;
            gray = !studentsBar->isButtonEnabled(i);
        }
        // Whatever costs nothing is always within reach (and must not be divided by).
        const float progress = price <= 0 ? 1.f : static_cast<float>(cost) / static_cast<float>(price);
        studentsBar->showButton(i, progress, lineShown, gray);
    }
}
