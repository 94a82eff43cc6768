// Touches on the classroom: dragging a character from the characters bar onto an empty seat, selecting
// a student, marking a zombie as everybody's first target, or clearing both.

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_ui/characters_bar.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/visual_extras.h"
#include "data/game_control.h"
#include "data/record_lookup.h"
#include "services/audio_manager.h"
#include "services/engine/core/log.h"
#include "services/engine/event/touch.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"

namespace {

// The dragged character is held above the finger so the player can see it.
const engine::Vec2 kDragLift(0.f, 70.f);
// Above the units and above the guides of the copy lesson, whose highest lies at 1152, so the
// dragged picture stays visible over the dimmed screen.
constexpr int kDraggedZOrder = 1236;
const engine::Color3B kFreeSeatTint(0, 255, 0);
const engine::Color3B kTakenSeatTint(255, 0, 0);

}  // namespace

// Returns the first match in list order, or null, so it suits names that a single student bears
// and not "generic".
Student* Game::findStudent(const std::string& name) const {
    for (const engine::RefPtr<Student>& student : Student::students) {
        if (student->getName() == name) return student.get();
    }
    return nullptr;
}

void Game::showRefusal(const std::string& key) {
    if (shujinkou)
        VisualExtras::showBubbleMessage(shujinkou.get(),
                                        LanguageManager::getInstance()->getStringForKey(key));
}

void Game::selectStudent(Student* student) {
    selectedStudent = student;
}

void Game::deselect() {
    selectedStudent.reset();
}

// Ends a drag from any touch handler and does nothing when none is running. The pointer is cleared
// after the removal because onTouchMoved and rotateCircles take a non-null pointer as a drag in
// progress.
void Game::dropDraggedCharacter() {
    if (!draggedCharacter) return;
    placementCircle->setVisible(false);
    messagesBox->hideStatusBox();
    draggedCharacter->removeFromParent();
    draggedCharacter = nullptr;
}

bool Game::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    (void)event;
    // Before the battle starts a touch has no effect here, and the later move and end handlers
    // find no dragged character.
    if (!started) return true;
    // Clears a drag left over from an earlier touch, so that two pictures cannot hang on the
    // screen at once.
    dropDraggedCharacter();
    const engine::Vec2 point = touch->getLocation();
    if (charactersBar->getBoundingBox().containsPoint(point)) {
        deselect();
        const int index = charactersBar->getPressedCharacter(point);
        // Pressed characters are counted from 1 and 0 means none, hence the `index - 1` wherever
        // characterBoxes is read.
        if (index == 0) return false;
        // The price is not checked at pick-up. A character that costs too much can be dragged,
        // with rotateCircles giving it the grayscale program, and copyOntoSeat refuses it at the
        // drop.
        const CharBoxInfo& box = characterBoxes[index - 1];
        engine::log("Characters toolbar pressed: %i, %s", index, box.name.c_str());
        const std::string& recorded = recordOf(GameControl::student_parameters, box.name).image_name;
        // The record may name another picture folder; without one the character's own name is
        // used, as in "Students/tennis/0_0_0_0.png".
        const std::string& image = recorded.empty() ? box.name : recorded;
        char frame[160];
        std::snprintf(frame, sizeof frame, "Students/%s/0_0_0_0.png", image.c_str());
        draggedCharacter = engine::Sprite::createShowingFrame(frame);
        // The tag carries the 1-based index through the drag; the move and end handlers and
        // rotateCircles read it back.
        draggedCharacter->setTag(index);
        draggedCharacter->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        draggedCharacter->setPosition(point + kDragLift);
        draggedCharacter->setVisible(true);
        addChild(draggedCharacter, kDraggedZOrder);
        messagesBox->showStatusBox(box.name, getCost(), GameControl::getInstance()->getCurrentExoticMatter());
        return true;
    }
    // Students are tried before zombies, so a touch inside both boxes goes to the student. Locked
    // students and generic ones are passed over, which lets the touch reach a zombie behind them.
    for (const engine::RefPtr<Student>& student : Student::students) {
        if (student->isSelectionLocked() || student->getName() == "generic") continue;
        if (!student->pointInsideStudentBox(point)) continue;
        // Touching the selected student again deselects it; the zombie loop below toggles its mark
        // the same way.
        if (selectedStudent == student) {
            engine::log("Selected: Student -> Was previously selected.");
            deselect();
        } else {
            engine::log("Selected: Student -> Character");
            selectStudent(student.get());
        }
        updateInterface();
        return true;
    }
    for (const engine::RefPtr<Zonbie>& zombie : Zonbie::zonbies) {
        if (!zombie->pointInsideStudentBox(point)) continue;
        engine::log("Selected: Zombie");
        if (targetedZombie == zombie) {
            engine::log("De-selecting zombie...");
            targetedZombie.reset();
        } else {
            engine::log("Selecting new zombie...");
            targetedZombie = zombie;
        }
        updateInterface();
        return true;
    }
    engine::log("Selected: Classroom");
    deselect();
    targetedZombie.reset();
    updateInterface();
    return true;
}

void Game::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    (void)event;
    if (!draggedCharacter) return;
    const engine::Vec2 point = touch->getLocation();
    draggedCharacter->setPosition(point + kDragLift);
    const CharBoxInfo& box = characterBoxes[draggedCharacter->getTag() - 1];
    messagesBox->showStatusBox(box.name, getCost(), GameControl::getInstance()->getCurrentExoticMatter());
    Student* under = nullptr;
    for (const engine::RefPtr<Student>& student : Student::students) {
        // The seat is looked up under the finger itself, not under the picture held 70 above it,
        // and the drop uses the same point.
        if (student->pointInsideStudentBox(point)) {
            under = student.get();
            break;
        }
    }
    // The circle needs both a student under the finger and enough cost for the character;
    // otherwise it is hidden, not tinted red.
    if (!under || getCost() < box.cost) {
        placementCircle->setVisible(false);
        return;
    }
    placementCircle->setPosition(under->getPosition());
    // A locked seat counts as taken, so with activation locked even a generic seat shows red.
    const bool free = under->getName() == "generic" && !under->isActivationLocked();
    placementCircle->setColor(free ? kFreeSeatTint : kTakenSeatTint);
    placementCircle->setVisible(true);
}

void Game::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    (void)event;
    const engine::Vec2 point = touch->getLocation();
    engine::log("Touch ended point: %f,%f", point.x, point.y);
    if (!draggedCharacter) return;
    // Read before the drop, which takes the sprite away.
    const int index = draggedCharacter->getTag();
    dropDraggedCharacter();
    // Checked after the drop so the dragged picture disappears even when no copy is allowed.
    if (frozen) {
        engine::log("No actions can be performed while frozen");
        return;
    }
    for (const engine::RefPtr<Student>& student : Student::students) {
        const std::string& key = student->getName();
        // Other occupied seats are passed over, so dropping on them ends at the "no target" log.
        // Nakamura is let through just so that the refusal can be shown.
        if ((key != "generic" && key != "nakamura") || student->isActivationLocked()) continue;
        if (!student->pointInsideStudentBox(point)) continue;
        if (key == "nakamura") {
            showRefusal("game_override_position_nakamura");
            return;
        }
        copyOntoSeat(student.get(), characterBoxes[index - 1]);
        return;
    }
    engine::log("Cannot copy, no target");
}

void Game::copyOntoSeat(Student* seat, const CharBoxInfo& source) {
    engine::log("Source character: %s", source.name.c_str());
    // This is the check that counts, because the cost may have changed since the drag began. A
    // refusal leaves the seat and the cost as they were; with 120 in hand and a price of 100, a
    // copy leaves 20.
    if (getCost() < source.cost) {
        engine::log("Cannot copy, insuficient funds.");
        return;
    }
    engine::log("Copying %s to %s.", source.name.c_str(), seat->getName().c_str());
    setCost(getCost() - source.cost);
    messagesBox->showSkillBox("shujinkou", SkillType::Copy, "");
    if (shujinkou) VisualExtras::addSmallSkillText(this, shujinkou->getPosition(), "override");
    AudioManager::getInstance()->playSoundEffect(SoundEffect::Override, gameTime);
    seat->copy(source.name);
    seat->showAstralBody(
        [this](Student* appeared) {
            // The appearance can complete after the last wave has ended. The newcomer is then put
            // into its finished state at once and its astral sprite hidden.
            if (!finished) return;
            appeared->setStageFinished();
            if (engine::Sprite* astral = appeared->getAstralSprite()) astral->setVisible(false);
        },
        true);
}

void Game::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    (void)event;
    const engine::Vec2 point = touch->getLocation();
    engine::log("Touch canceled at point: %f,%f", point.x, point.y);
    // A cancelled touch puts the picture away without copying or charging anything.
    dropDraggedCharacter();
}
