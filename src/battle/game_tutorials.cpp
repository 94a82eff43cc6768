// The tutorials the rooms tie to their waves: locks that last for the stage, and three guided lessons
// (copy a character, use the flame item, use a skill) that hold the battle, dim the screen and point at
// what to do. The shield lesson is started by the battle itself, the first time the class would fall.

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle_ui/characters_bar.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/toolbar.h"
#include "battle_ui/tutorial_box.h"
#include "battle_ui/visual_extras.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"

namespace {

// Slightly longer than the dialogue's 2 seconds, so the guide is built after that time has run
// out.
constexpr float kGuideDelay = 2.2f;
constexpr float kShieldGuideDelay = 2.f;
constexpr float kDialogueSeconds = 2.f;
constexpr float kSkillRestartDelay = 0.2f;
constexpr int kUnitZOrder = 1136;
constexpr int kGuidedMessagesZOrder = 1147;
constexpr int kSkillMessagesZOrder = 2136;
// The lesson's layers from bottom to top: dimmer 1146, focus circle 1147, text box 1148, raised
// student 1151, gesture 1152. What the player should see clearly must lie above the dimmer.
constexpr int kDimmerZOrder = 1146;
constexpr int kFocusZOrder = 1147;
constexpr int kTutorialBoxZOrder = 1148;
constexpr int kRaisedStudentZOrder = 1151;
constexpr int kGestureZOrder = 1152;
// The skill lesson's touch areas lie above the messages strip so they, not its buttons, take the touch.
constexpr int kSkillTouchZOrder = kSkillMessagesZOrder + 1;
const engine::Vec2 kFocusLift(0.f, 20.f);
const engine::Vec2 kSkillButtonPoint(475.f, 250.f);

// A transparent panel that takes touches over `size` centred on `centre`; `released` runs when a touch
// on it ends.
engine::Layout* touchArea(const engine::Size& size, const engine::Vec2& centre,
                          std::function<void()> released) {
    engine::Layout* area = engine::Layout::create();
    area->setContentSize(size);
    area->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    area->setPosition(centre);
    area->setTouchEnabled(true);
    area->setSwallowTouches(true);
    // Without a callback the panel just blocks touches, which is how pressSkillStudent covers the
    // classroom.
    if (released) area->addClickEventListener([released](engine::Ref*) { released(); });
    return area;
}

}  // namespace

// `wave` counts from 1, since startWave passes its index plus one; a tutorial for the first wave
// is stored under 1.
void Game::setTutorial(int wave) {
    const auto found = room->tutorials.find(wave);
    const size_t count = found == room->tutorials.end() ? 0 : found->second.size();
    engine::log("Setting %lu tutorials for wave '%i'.", static_cast<unsigned long>(count), wave);
    if (count == 0) return;
    for (const Tutorial& tutorial : found->second) {
        const std::string id = tutorial.id;
        if (tutorial.time == 0.f) {
            // Runs inside startWave, before the restore point is filled, so the cost granted by an
            // immediate copy lesson is part of what gets saved.
            runTutorial(id);
        } else {
            // The id is captured by value because the action runs long after this loop has ended.
            // The delay is an action of the battle node itself.
            runAction(engine::Sequence::create({engine::DelayTime::create(tutorial.time),
                                                engine::CallFunc::create([this, id] { runTutorial(id); })}));
        }
    }
}

void Game::runTutorial(const std::string& id) {
    if (id == "tutorial_lock_activation") {
        for (const engine::RefPtr<Student>& student : Student::students) student->setActivationLocked(true);
    } else if (id == "tutorial_lock_selection") {
        for (const engine::RefPtr<Student>& student : Student::students) student->setSelectionLocked(true);
    } else if (id == "tutorial_lock_ascension") {
        messagesBox->disableAscension(true);
    } else if (id == "tutorial_lock_items") {
        // The flame and shield lessons make their item visible again, so they work after this
        // lock.
        toolbar->setPanVisible(false);
        toolbar->setShieldVisible(false);
    } else if (id == "tutorial_lock_skills") {
        messagesBox->disableSkills(true);
    } else if (id == "tutorial_override") {
        showCopyTutorial();
    } else if (id == "tutorial_item_flame") {
        showFlameTutorial();
    } else if (id == "tutorial_skills") {
        showSkillTutorial();
    } else {
        engine::log("Game: unknown tutorial '%s'; skipped", id.c_str());
    }
}

void Game::beginGuidedTutorial(const std::string& dialogueKey, int messagesZOrder) {
    deselect();
    updateInterface();
    // Takes effect at the next update, which then stops the game time and holds the students,
    // zombies and teacher. The battle node is not held, so the delayed action that builds the
    // guide still runs.
    tutorialPause = true;
    restoreSpeed();
    // Lifts the messages strip above the dimmer; endTutorial puts it back.
    reorderChild(messagesBox, messagesZOrder);
    messagesBox->showDialogueBox("shujinkou", localizedText(dialogueKey), kDialogueSeconds,
                                 PortraitPosition::Left);
}

// Adds a grey, half transparent panel that swallows the touches on it. Callers leave a strip free
// by its size and position: 956 high from y 180 reaches the top at 1136.
engine::Layout* Game::addDimmer(const engine::Size& size, const engine::Vec2& position) {
    engine::Layout* dimmer = engine::Layout::create();
    dimmer->setContentSize(size);
    dimmer->setPosition(position);
    dimmer->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    dimmer->setBackGroundColor(engine::Color3B(100, 100, 100));
    dimmer->setBackGroundColorOpacity(128);
    dimmer->setTouchEnabled(true);
    dimmer->setSwallowTouches(true);
    addChild(dimmer, kDimmerZOrder);
    guideNodes.emplace_back(dimmer);
    return dimmer;
}

void Game::addGuide(engine::Node* node, int zOrder) {
    // Guides come straight from factories that may return nothing, and a missing one is left out
    // while the rest of the lesson goes on.
    if (!node) return;
    addChild(node, zOrder);
    guideNodes.emplace_back(node);
}

void Game::removeGuide() {
    // A node may already be off the scene, as the skill lesson's focus circle is after the student
    // was pressed; it stays in the list until this point.
    for (const engine::RefPtr<engine::Node>& node : guideNodes) node->removeFromParent();
    guideNodes.clear();
}

void Game::lowerRaisedStudent() {
    if (!raisedStudent) return;
    // Restores the usual order by height: a student at y 336 goes back to 1136 - 336 = 800.
    reorderChild(raisedStudent.get(), static_cast<int>(kUnitZOrder - raisedStudent->getPositionY()));
    raisedStudent.reset();
}

// The common end of the guided lessons. It does not lower a raised student; the copy and skill
// lessons do that themselves. The characters start moving again at the next update, which sees
// that the pause is over.
void Game::endTutorial() {
    removeGuide();
    tutorialPause = false;
    tutorialCheck = nullptr;
    // Left raised, the strip would stay above the pause box and work while paused.
    reorderChild(messagesBox, kUnitZOrder);
}

void Game::showCopyTutorial() {
    engine::log("Showing tutorial override");
    beginGuidedTutorial("Tutorial_1_Backup", kGuidedMessagesZOrder);
    Student* umehara = findStudent("umehara");
    // Grants the price of the copy on top of what the player has, or 100 when no such student is
    // found, so that the lesson can be completed.
    setCost(getCost() + (umehara ? umehara->getCopyCost() : 100));
    // Stays disabled until the check in buildCopyGuide sees the finished copy.
    charactersBar->setEnabledForCharacter(1, false);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kGuideDelay), engine::CallFunc::create([this] { buildCopyGuide(); })}));
}

// The student sitting on seat (x, y), or nothing.
static Student* studentOnSeat(float x, float y) {
    for (const engine::RefPtr<Student>& student : Student::students) {
        // Cells are compared exactly, which works for whole-number coordinates such as (2, 0).
        if (student->getCell() == engine::Vec2(x, y)) return student.get();
    }
    return nullptr;
}

void Game::buildCopyGuide() {
    addDimmer(engine::Size(640.f, 956.f), engine::Vec2(0.f, 180.f));
    Student* seat = studentOnSeat(2.f, 0.f);
    if (seat) {
        raisedStudent = seat;
        reorderChild(seat, kRaisedStudentZOrder);
        // onTouchEnded ignores locked seats, so this seat must be open for the drop even if an
        // earlier tutorial locked the class.
        seat->setActivationLocked(false);
        if (engine::Sprite* focus = engine::Sprite::createWithSpriteFrameName("Interface/focus_circle.png")) {
            focus->setPosition(seat->getPosition() + kFocusLift);
            addGuide(focus, kFocusZOrder);
        }
        addGuide(VisualExtras::createDragGesture(engine::Vec2(50.f, 150.f), TutorialPointDirection::Left,
                                                 seat->getPosition(), TutorialPointDirection::Up),
                 kGestureZOrder);
    }
    if (TutorialBox* box = TutorialBox::create(localizedText("Tutorial_1_Possess"), 240.f)) {
        box->setPosition(320.f, 818.f);
        addGuide(box, kTutorialBoxZOrder);
    }
    // update polls this while the battle is held. It looks the seat up afresh on each run and does
    // nothing until umehara sits there.
    tutorialCheck = [this] {
        Student* copied = studentOnSeat(2.f, 0.f);
        if (!copied || copied->getName() != "umehara") return;
        endTutorial();
        charactersBar->setEnabledForCharacter(1, true);
        lowerRaisedStudent();
        // Opens the seats of the whole class, which also lifts an earlier
        // "tutorial_lock_activation".
        for (const engine::RefPtr<Student>& student : Student::students) student->setActivationLocked(false);
    };
}

void Game::showFlameTutorial() {
    beginGuidedTutorial("Tutorial_Yakisoba_Pan", kGuidedMessagesZOrder);
    toolbar->setPanVisible(true);
    toolbar->setShieldVisible(false);
    // Stays set until the toolbar's hook ends the lesson, so the first use is the free one.
    freeFlameItem = true;
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kGuideDelay), engine::CallFunc::create([this] {
                                      addDimmer(engine::Size(640.f, 956.f), engine::Vec2(0.f, 180.f));
                                      addItemGuide(toolbar->getFlameItemPositionX(), "Tutorial_Flame");
                                      // The lesson has no check of its own: the battle stays held
                                      // until the toolbar runs this hook.
                                      toolbar->tutorialHook = [this] {
                                          freeFlameItem = false;
                                          endTutorial();
                                          toolbar->setShieldVisible(true);
                                      };
                                  })}));
}

// Shared by the flame and shield lessons: a tap gesture at the item's x on the toolbar and a text
// box above the middle of the screen.
void Game::addItemGuide(float itemX, const char* boxKey) {
    addGuide(VisualExtras::createTapGesture(engine::Vec2(itemX, 44.f), TutorialPointDirection::Right),
             kGestureZOrder);
    if (TutorialBox* box = TutorialBox::create(localizedText(boxKey), 250.f)) {
        box->setPosition(320.f, 568.f);
        addGuide(box, kTutorialBoxZOrder);
    }
}

void Game::showSkillTutorial() {
    beginGuidedTutorial("Tutorial_Azuma_Skill", kSkillMessagesZOrder);
    messagesBox->disableAscension(true);
    messagesBox->freeSkills(true);
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kGuideDelay), engine::CallFunc::create([this] {
                                      // Skills are opened along with the guide, not before, so
                                      // they stay locked during the dialogue if an earlier
                                      // tutorial locked them.
                                      messagesBox->disableSkills(false);
                                      buildSkillGuide();
                                  })}));
}

void Game::buildSkillGuide() {
    // Covers the full height, toolbar included, unlike the other lessons; the touch areas added
    // above it are what the player can use.
    addDimmer(engine::Size(640.f, 1136.f), engine::Vec2(0.f, 0.f));
    Student* tennis = findStudent("tennis");
    if (tennis) {
        raisedStudent = tennis;
        reorderChild(tennis, kRaisedStudentZOrder);
        tennis->setSelectionLocked(false);
        // The callback runs at some later touch, so it holds its own reference to the student and
        // not a bare pointer.
        engine::RefPtr<Student> chosen(tennis);
        addGuide(touchArea(engine::Size(100.f, 150.f), tennis->getPosition(),
                           [this, chosen] { pressSkillStudent(chosen.get()); }),
                 kSkillTouchZOrder);
        if (engine::Sprite* focus = engine::Sprite::createWithSpriteFrameName("Interface/focus_circle.png")) {
            // pressSkillStudent finds the circle by this name to take it away.
            focus->setName("skill_focus");
            focus->setPosition(tennis->getPosition() + kFocusLift);
            addGuide(focus, kFocusZOrder);
        }
    }
    if (TutorialBox* box = TutorialBox::create(localizedText("Tutorial_Skills"), 260.f)) {
        box->setPosition(320.f, 818.f);
        addGuide(box, kTutorialBoxZOrder);
    }
}

// The player released a touch on the lesson's student: it is selected, and the skill button is marked.
void Game::pressSkillStudent(Student* student) {
    selectStudent(student);
    updateInterface();
    for (const engine::RefPtr<engine::Node>& node : guideNodes) {
        // The node leaves the scene but not the list, because erasing it here would break the
        // running loop.
        if (node->getName() == "skill_focus") node->removeFromParent();
    }
    // The cover reaches from the top of the messages strip to the top of the screen. If the strip
    // were 120 high, it would start at 300, be 836 high and be centred at 718.
    const float stripTop = 180.f + MessagesBox::kHeight;
    engine::Layout* cover = touchArea(engine::Size(640.f, 1136.f - stripTop),
                                      engine::Vec2(320.f, (1136.f + stripTop) / 2.f), nullptr);
    addGuide(cover, kSkillTouchZOrder);
    engine::RefPtr<Student> chosen(student);
    // This panel lies over the skill button and takes the touch in its place, so the skill is
    // started by endSkillTutorial and not by the button.
    addGuide(touchArea(engine::Size(100.f, 100.f), kSkillButtonPoint,
                       [this, chosen] {
                           engine::log("PRESSED");
                           endSkillTutorial(chosen.get());
                       }),
             kSkillTouchZOrder);
    addGuide(VisualExtras::createTapGesture(kSkillButtonPoint, TutorialPointDirection::Up), kGestureZOrder);
}

void Game::endSkillTutorial(Student* student) {
    endTutorial();
    lowerRaisedStudent();
    messagesBox->disableAscension(false);
    messagesBox->freeSkills(false);
    engine::RefPtr<Student> chosen(student);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSkillRestartDelay), engine::CallFunc::create([this, chosen] {
             // Selected again because a touch during the delay may have changed the selection.
             selectStudent(chosen.get());
             useSkill();
         })}));
}

void Game::showShieldTutorial() {
    // Stored at the start of the lesson, so it counts as shown even if the battle is left halfway.
    // The pending flag below stops zombieReachedEnd from starting it twice in this battle.
    engine::UserDefault::getInstance()->setBoolForKey("show_shield_tutorial", false);
    shieldTutorialPending = false;
    deselect();
    updateInterface();
    // Set from within updateZombies, so the current frame still runs to its end and the hold
    // begins with the next one.
    tutorialPause = true;
    restoreSpeed();
    reorderChild(messagesBox, kGuidedMessagesZOrder);
    messagesBox->showDialogueBox("shujinkou", localizedText("Tutorial_Nakamura_Shield"), kDialogueSeconds,
                                 PortraitPosition::Left);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kShieldGuideDelay), engine::CallFunc::create([this] {
             // The dimmer is not up during the delay, so the player may have selected someone in
             // the meantime.
             deselect();
             toolbar->setShieldVisible(true);
             freeShieldItem = true;
             const float toolbarHeight = toolbar->getContentSize().height;
             // Starts at the toolbar's upper edge so that the shield item stays within reach: a
             // toolbar 180 high leaves a panel of 956.
             addDimmer(engine::Size(640.f, 1136.f - toolbarHeight), engine::Vec2(0.f, toolbarHeight));
             addItemGuide(toolbar->getShieldItemPositionX(), "Tutorial_Barrier");
             toolbar->tutorialHook = [this] {
                 freeShieldItem = false;
                 endTutorial();
             };
         })}));
}
