// The tutorials the rooms tie to their waves, played as a new player plays them: the locks that last for
// the stage, when each step runs, and the four guided lessons (copy, flame, skill, shield) from their
// start to their end through touches, with the guide's dimmer swallowing every stray tap.

#include <gtest/gtest.h>

#include "battle/room.h"
#include "battle/zonbie.h"
#include "battle_scene/battle_scene_fixture.h"
#include "battle_scene/stage_views.h"
#include "battle_ui/characters_bar.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/pause_box.h"
#include "battle_ui/toolbar.h"
#include "battle_ui/tutorial_box.h"
#include "data/game_control.h"
#include "services/engine/core/director.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/layout.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

// The guide's drawing orders.
constexpr int kDimmerZ = 1146;
constexpr int kFocusZ = 1147;
constexpr int kTutorialBoxZ = 1148;
constexpr int kRaisedStudentZ = 1151;
constexpr int kGestureZ = 1152;
// The strip's resting order, below the dimmer. A lesson raises the strip above this while it runs
// and has to put it back when it ends.
constexpr int kMessagesZ = 1136;
// One above the dimmer at 1146, so the line of dialogue is drawn over the gray. The copy, flame
// and shield lessons use this order.
constexpr int kGuidedMessagesZ = 1147;
// The skill lesson needs the strip far higher, because the skill button sits on it. At 2136 it
// lies above the dimmer, the raised student (1151) and the gesture (1152).
constexpr int kSkillMessagesZ = 2136;
// Where the skill lesson marks the skill button.
const engine::Vec2 kMarkedSkillButton(475.f, 250.f);
// A spot of the floor away from every seat and every marked area.
const engine::Vec2 kBareFloor(560.f, 1000.f);

// Fixture for the lessons and lock steps. The start and finish methods are public because
// GuideTest's table takes pointers to them from outside the class. They use ASSERT, which leaves
// only the helper it stands in, so a caller that goes on afterwards has to ask HasFatalFailure()
// itself.
class StageTutorialTest : public BattleSceneTest {
  public:
    // ---- the four guided lessons: started (the battle held) and finished as a player does ----

    // The first stage's copy lesson: every seat locked at wave 1, the lesson 1.5 s in.
    void startCopyLesson() {
        writeCopyStage();
        startAndRunUntilHeld();
    }
    // Waits for the dimmer, then drags the first box of the characters bar, umehara's, onto the
    // marked seat (2,0). That drag is what ends the lesson.
    void finishCopyLesson() {
        ASSERT_TRUE(runUntilGuide());
        dragCharacterToSeat(0, 2, 0);
    }
    // The second stage's flame lesson: both items hidden at wave 1, the lesson 1 s in.
    void startFlameLesson() {
        // The lock runs at 0 s and the lesson at 1 s, so the lesson has to bring back a flame
        // button that is already hidden.
        startWith(tutorialXml("tutorial_lock_items", 1, 0.f) + tutorialXml("tutorial_item_flame", 1, 1.f));
    }
    void finishFlameLesson() {
        ASSERT_TRUE(runUntilGuide());
        tap(flameButtonPoint());
    }
    // The third stage's skill lesson: skills locked at wave 1, the lesson 1 s in.
    void startSkillLesson() {
        startWith(tutorialXml("tutorial_lock_skills", 1, 0.f) + tutorialXml("tutorial_skills", 1, 1.f));
    }
    void finishSkillLesson() {
        ASSERT_TRUE(runUntilGuide());
        // The order matters: the tap on tennis's seat selects him and moves the mark to the skill
        // button, and only then does the second tap have a button to press.
        tap(seatPoint(1, 1));
        tap(kMarkedSkillButton);
    }
    // The shield lesson: a stage resumed with one life left; the first walker to reach the end would
    // take it while a second is still to come.
    void startShieldLesson() {
        // Written before the app launches, so that the walker kind is there whenever the app reads
        // its parameters.
        writeFile("parameters/ZombieParameters.xml", zombieParametersWithWalker());
        writeStage("", waveXml("walker", 0.f, 30.f, 2));
        ASSERT_TRUE(app->launch());
        RestoreInfo record;
        record.course_id = kStage;
        record.wave_number = 0;
        record.current_cost = 150;
        // One life is left and the walker's reach damage is 1, so its arrival would end the stage
        // if the lesson did not step in.
        record.nakamura_hp = 1;
        ASSERT_TRUE(enterStage(kStage, record));
        // The hold comes only when the walker has crossed the floor, so this waits 10 s where the
        // timed lessons wait 5 s.
        ASSERT_TRUE(runUntilHeld(10.0));
    }
    void finishShieldLesson() {
        ASSERT_TRUE(runUntilGuide());
        tap(shieldButtonPoint());
    }

  protected:
    // All stages written here share the first stage's targets and its two guests, umehara on (1,3)
    // and tennis on (1,1). Tests that need other guests call writeRoom directly.
    void writeStage(const std::string& tutorials, const std::string& waves) const {
        writeRoom(kStage, roomXml(kFirstStageTargets, firstStageGuests(), tutorials), waves);
    }
    // The wave's zombies are due at 2 s, after the lesson has begun.
    void writeCopyStage() const {
        writeStage(
            tutorialXml("tutorial_lock_activation", 1, 0.f) + tutorialXml("tutorial_override", 1, 1.5f),
            waveXml("normal", 2.f, 2.92f, 3) + waveXml("normal", 2.f, 2.92f, 3));
    }
    // A fresh start of a stage with these tutorials, up to the battle held by the first lesson.
    void startWith(const std::string& tutorials) {
        // The first zombie is due at 100 s, far past the few seconds these tests play, so no
        // zombie disturbs the lesson.
        writeStage(tutorials, waveXml("normal", 100.f, 1.f, 1) + waveXml("normal", 100.f, 1.f, 1));
        startAndRunUntilHeld();
    }
    // The 5 s limit counts from the wave start and leaves ample room for the longest lesson delay
    // used with it, 1.5 s.
    void startAndRunUntilHeld() {
        ASSERT_TRUE(startStage(kStage));
        ASSERT_TRUE(runUntilStarted());
        ASSERT_TRUE(runUntilHeld(5.0));
    }
    bool runUntilHeld(double seconds) {
        return app->runUntil([this] { return game()->isTutorialPaused(); }, seconds);
    }
    // The guide follows its line of dialogue by 2 s in the shield lesson and by about 2.2 s in the
    // others, so 3 s covers each of them.
    bool runUntilGuide() {
        return app->runUntil([this] { return dimmer() != nullptr; }, 3.0);
    }

    MessagesBox* messages() const { return game()->getMessagesBox(); }
    Toolbar* toolbar() const { return game()->getToolbar(); }

    // The parts of the running guide.
    engine::Layout* dimmer() const {
        // Other nodes may share this drawing order, so the type decides: the first Layout found is
        // taken as the dimmer, and null means that no guide is up.
        for (engine::Node* node : childrenAtZ(game(), kDimmerZ)) {
            if (auto* layout = dynamic_cast<engine::Layout*>(node)) return layout;
        }
        return nullptr;
    }
    TutorialBox* tutorialBox() const {
        for (engine::Node* node : childrenAtZ(game(), kTutorialBoxZ)) {
            if (auto* box = dynamic_cast<TutorialBox*>(node)) return box;
        }
        return nullptr;
    }
    // The guide's pointers (drag or tap gestures) and focus circles on the battle.
    std::vector<engine::Sprite*> guideSprites(const char* frame, int z) const {
        std::vector<engine::Sprite*> found;
        for (engine::Sprite* sprite : spritesShowing(game(), frame)) {
            // spritesShowing searches the whole tree below the battle. Asking for a direct child
            // at the guide's own order leaves out the same picture used elsewhere.
            if (sprite->getParent() == game() && sprite->getLocalZOrder() == z) found.push_back(sprite);
        }
        return found;
    }
    std::vector<engine::Sprite*> gestures() const {
        return guideSprites("Interface/tutorial_point.png", kGestureZ);
    }
    std::vector<engine::Sprite*> focusCircles() const {
        return guideSprites("Interface/focus_circle.png", kFocusZ);
    }
    // Checks the four visible parts of the guide only. The battle's hold and the strip's order are
    // separate state, and tests check them on their own.
    bool guideGone() const {
        return !dimmer() && !tutorialBox() && gestures().empty() && focusCircles().empty();
    }

    // The position is the lower left corner in world coordinates, not the node's own position.
    // Besides the area, this checks what makes the panel a dimmer: a solid gray at about half
    // opacity (128 of 255) that takes touches and keeps them from what lies below.
    void expectDimmer(const engine::Size& size, const engine::Vec2& position) const {
        engine::Layout* panel = dimmer();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getContentSize(), size);
        EXPECT_EQ(velmora_testing::worldBounds(panel).origin, position);
        EXPECT_EQ(panel->getBackGroundColorType(), engine::Layout::BackGroundColorType::SOLID);
        EXPECT_EQ(panel->getBackGroundColor(), engine::Color3B(100, 100, 100));
        EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);
        EXPECT_TRUE(panel->isTouchEnabled());
        EXPECT_TRUE(panel->isSwallowTouches());
    }
    void expectTutorialBox(const std::string& key, const engine::Vec2& position) const {
        TutorialBox* box = tutorialBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getPosition(), position);
        EXPECT_TRUE(showsText(box, localised(key))) << key;
    }
    // The lesson's line of dialogue in the messages strip, fading in.
    void expectDialogue(const std::string& key) const {
        EXPECT_EQ(messages()->getShownType(), BoxType::Dialogue);
        // readsText rather than showsText, since the label has to count while it is still fading
        // in.
        EXPECT_TRUE(readsText(messages(), localised(key))) << key;
    }
    // Exactly one gesture is required, so a pointer left over from an earlier step of the lesson
    // fails the check too.
    void expectTapGestureAt(const engine::Vec2& point) const {
        std::vector<engine::Sprite*> shown = gestures();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.front()->getPosition(), point);
    }

    // Touches that reached the classroom floor (the battle logs each one's end).
    size_t floorTouches() const {
        size_t count = 0;
        // rfind with start 0 can match only at the beginning of the line, so this is a prefix
        // test. Its bool adds 1 for a matching line and 0 for another.
        for (const std::string& line : app->logLines()) count += line.rfind("Touch ended point:", 0) == 0;
        return count;
    }
};

// ---- the lock steps ----

enum class Attempt { Copy, Select, Ascend, UseItems, UseSkills };

// One attempt by the player under at most one lock. An empty id means that no tutorial is written,
// and then wave and time are not used.
struct LockCase {
    const char* name;
    // The lock's tutorial record, or none.
    const char* id;
    int wave;
    float time;
    Attempt attempt;
    bool refused;
};

class LockStepTest : public StageTutorialTest, public ::testing::WithParamInterface<LockCase> {};

// Each attempt is made right after the start of wave 1 and boiled down to one bool, which is
// compared with the table. Some attempts are played through touches, others read the state that
// the lock sets.
TEST_P(LockStepTest, LockRefusesWhatItLocks) {
    const LockCase& c = GetParam();
    // Looks at the first character of the id: the empty string gives '\0', which counts as false,
    // so the stage is written without a tutorial.
    writeStage(*c.id ? tutorialXml(c.id, c.wave, c.time) : "", waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilStarted());
    bool refused = false;
    switch (c.attempt) {
        case Attempt::Copy:
            dragCharacterToSeat(0, 2, 0);
            // An empty seat holds a student named "generic". A refused copy leaves that name in
            // place, while an accepted one replaces it.
            refused = studentOnSeat(2, 0)->getName() == "generic";
            break;
        case Attempt::Select:
            tap(seatPoint(1, 3));
            // The tapped seat (1,3) is umehara's, so any other selection, none included, counts as
            // refused.
            refused = game()->getSelectedStudent() != studentNamed("umehara");
            break;
        case Attempt::Ascend:
            refused = messages()->ascensionIsDisabled();
            break;
        case Attempt::UseItems:
            // Both buttons have to be gone. With just one of them hidden the attempt would count
            // as allowed.
            refused = !buttonShownAt(toolbar(), flameButtonPoint()) &&
                      !buttonShownAt(toolbar(), shieldButtonPoint());
            break;
        case Attempt::UseSkills:
            refused = messages()->skillsAreDisabled();
            break;
    }
    EXPECT_EQ(refused, c.refused);
}

// Every kind of attempt also appears without a lock and is expected to succeed. Without those rows
// a lock case could pass merely because the attempt does not work at all.
INSTANTIATE_TEST_SUITE_P(
    Locks, LockStepTest,
    ::testing::Values(
        LockCase{"UnlockedSeatTakesACopy", "", 0, 0.f, Attempt::Copy, false},
        LockCase{"ActivationLockRefusesCopies", "tutorial_lock_activation", 1, 0.f, Attempt::Copy, true},
        // At wave 0 with time 0 the lock runs as the scene is made, before the empty seats exist.
        LockCase{"ActivationLockAtCreationMissesTheEmptySeats", "tutorial_lock_activation", 0, 0.f,
                 Attempt::Copy, false},
        LockCase{"ActivationLockDuringTheIntroLocksTheEmptySeats", "tutorial_lock_activation", 0, 0.5f,
                 Attempt::Copy, true},
        LockCase{"UnlockedStudentIsSelected", "", 0, 0.f, Attempt::Select, false},
        LockCase{"SelectionLockRefusesSelection", "tutorial_lock_selection", 1, 0.f, Attempt::Select, true},
        LockCase{"AscensionOffered", "", 0, 0.f, Attempt::Ascend, false},
        LockCase{"AscensionLockDisablesAscension", "tutorial_lock_ascension", 1, 0.f, Attempt::Ascend, true},
        LockCase{"ItemsShown", "", 0, 0.f, Attempt::UseItems, false},
        LockCase{"ItemsLockHidesFlameAndShield", "tutorial_lock_items", 1, 0.f, Attempt::UseItems, true},
        LockCase{"SkillsOffered", "", 0, 0.f, Attempt::UseSkills, false},
        LockCase{"SkillsLockDisablesSkills", "tutorial_lock_skills", 1, 0.f, Attempt::UseSkills, true}),
    caseName<LockCase>);

// ---- when the steps run ----

TEST_F(StageTutorialTest, TimeZeroRunsAtOnceAndADelayRunsOnSceneTimeWhileTheBattleIsHeld) {
    // The flame lesson stands first and holds the battle at once. The skills lock, also at time 0,
    // must still run, and the selection lock at 1.5 s then comes due while the battle is held.
    writeStage(tutorialXml("tutorial_item_flame", 1, 0.f) + tutorialXml("tutorial_lock_skills", 1, 0.f) +
                   tutorialXml("tutorial_lock_selection", 1, 1.5f),
               waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilStarted());
    // The frame of the wave start: both steps of time 0 have run.
    EXPECT_TRUE(logged("Setting 3 tutorials for wave '1'."));
    EXPECT_TRUE(game()->isTutorialPaused());
    EXPECT_TRUE(messages()->skillsAreDisabled());
    // The game time at the hold. It must read the same after 1.6 s of scene time, which shows that
    // the two clocks are separate.
    const float heldAt = game()->getGameTime();

    Student* umehara = studentNamed("umehara");
    // 1.4 s is just before the delay of 1.5 s, and the further 0.2 s makes 1.6 s, just after it.
    runSeconds(1.4);
    EXPECT_FALSE(umehara->isSelectionLocked());
    runSeconds(0.2);
    EXPECT_TRUE(umehara->isSelectionLocked()) << "the delay runs while the battle is held";
    EXPECT_TRUE(game()->isTutorialPaused());
    EXPECT_FLOAT_EQ(game()->getGameTime(), heldAt);
}

// The two readings fall at 0.75 s and 1.1 s. Counted from the wave start the second lock is due at
// 1 s and is found at 1.1 s; counted from the first lock it would be due at 1.5 s and the last
// check would fail.
TEST_F(StageTutorialTest, EachDelayCountsFromTheWaveStart) {
    writeStage(
        tutorialXml("tutorial_lock_selection", 1, 0.5f) + tutorialXml("tutorial_lock_activation", 1, 1.f),
        waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilStarted());
    Student* tennis = studentNamed("tennis");
    runSeconds(0.75);
    EXPECT_TRUE(tennis->isSelectionLocked());
    EXPECT_FALSE(tennis->isActivationLocked());
    runSeconds(0.35);
    EXPECT_TRUE(tennis->isActivationLocked()) << "1 s after the wave start, not after the step before";
}

struct OrderCase {
    const char* name;
    const char* first;
    const char* second;
    // Whether the flame button is on show once both steps have run.
    bool flameShown;
};

class TutorialOrderTest : public StageTutorialTest, public ::testing::WithParamInterface<OrderCase> {};

// Both steps are due at 1 s and pull the flame button opposite ways, so its final state tells
// which ran last. Lock then lesson leaves it shown, lesson then lock leaves it hidden.
TEST_P(TutorialOrderTest, StepsOfOneWaveAndTimeRunInFileOrder) {
    const OrderCase& c = GetParam();
    writeStage(tutorialXml(c.first, 1, 1.f) + tutorialXml(c.second, 1, 1.f),
               waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilStarted());
    // The button is on show before either step, so finding it hidden later is the work of the
    // lock.
    EXPECT_TRUE(buttonShownAt(toolbar(), flameButtonPoint()));
    runSeconds(1.1);
    // The hold shows that the lesson ran in both orders, even where the lock then hid its button.
    EXPECT_TRUE(game()->isTutorialPaused());
    EXPECT_EQ(buttonShownAt(toolbar(), flameButtonPoint()), c.flameShown);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TutorialOrderTest,
    ::testing::Values(OrderCase{"LockThenLesson", "tutorial_lock_items", "tutorial_item_flame", true},
                      OrderCase{"LessonThenLock", "tutorial_item_flame", "tutorial_lock_items", false}),
    caseName<OrderCase>);

// ---- every guide: stray taps swallowed, the strip lowered again ----

struct GuideCase {
    const char* name;
    // Plays the stage up to the moment the lesson holds the battle. The guide itself need not be
    // up yet.
    void (StageTutorialTest::*start)();
    // Waits for the guide and makes the touches that end the lesson.
    void (StageTutorialTest::*finish)();
    // The strip's drawing order while the lesson runs.
    int raisedMessagesZ;
};

class GuideTest : public StageTutorialTest, public ::testing::WithParamInterface<GuideCase> {};

// Runs the same course for each lesson: start, stray taps, finish, then a pause to see that the
// strip is back in its place.
TEST_P(GuideTest, SwallowsStrayTapsAndPutsTheMessagesStripBackUnderThePauseBox) {
    const GuideCase& c = GetParam();
    (this->*c.start)();
    // A failed ASSERT inside the helper has ended only the helper. Stopping here keeps the rest
    // from playing on a stage without a lesson.
    if (HasFatalFailure()) return;
    EXPECT_EQ(messages()->getLocalZOrder(), c.raisedMessagesZ);
    ASSERT_TRUE(runUntilGuide());

    // The log may already hold floor touches from earlier in the stage, so the count is compared
    // before and after instead of with zero.
    const size_t touchesBefore = floorTouches();
    for (const engine::Vec2& point : {seatPoint(1, 3), seatPoint(3, 3), kBareFloor}) tap(point);
    EXPECT_EQ(floorTouches(), touchesBefore) << "the dimmer takes every tap off the floor";
    // The first stray tap fell on umehara's seat (1,3), which would select him if the tap got
    // through.
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_TRUE(game()->isTutorialPaused());

    (this->*c.finish)();
    if (HasFatalFailure()) return;
    runFrames(1);
    EXPECT_FALSE(game()->isTutorialPaused());
    EXPECT_TRUE(guideGone());
    EXPECT_EQ(messages()->getLocalZOrder(), kMessagesZ);

    tap(pauseButtonPoint());
    ASSERT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(velmora_testing::isShown(game()->getPauseBox()));
    // A strip left at its raised order could be drawn over the pause box, so the relation is
    // checked as well as the number.
    EXPECT_LT(messages()->getLocalZOrder(), game()->getPauseBox()->getLocalZOrder());
    // The director is one shared instance, so the pause is lifted here and does not outlast the
    // test.
    engine::Director::getInstance()->resume();
}

INSTANTIATE_TEST_SUITE_P(Lessons, GuideTest,
                         ::testing::Values(GuideCase{"Copy", &StageTutorialTest::startCopyLesson,
                                                     &StageTutorialTest::finishCopyLesson, kGuidedMessagesZ},
                                           GuideCase{"Flame", &StageTutorialTest::startFlameLesson,
                                                     &StageTutorialTest::finishFlameLesson, kGuidedMessagesZ},
                                           GuideCase{"Skill", &StageTutorialTest::startSkillLesson,
                                                     &StageTutorialTest::finishSkillLesson, kSkillMessagesZ},
                                           GuideCase{"Shield", &StageTutorialTest::startShieldLesson,
                                                     &StageTutorialTest::finishShieldLesson,
                                                     kGuidedMessagesZ}),
                         caseName<GuideCase>);

// ---- each lesson from its step to its end ----

TEST_F(StageTutorialTest, CopyLessonGrantsTheCopyAndEndsWhenUmeharaTakesTheMarkedSeat) {
    writeCopyStage();
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilStarted());
    // The speed is raised first, so that the check for Normal below shows the lesson itself
    // slowing the game down.
    tap(speedButtonPoint());
    ASSERT_EQ(game()->getSpeed(), GameSpeed::Fast);
    // Read before the lesson starts, because the grant comes together with the hold.
    const int costBefore = cost();
    const int umeharaCopy = studentNamed("umehara")->getCopyCost();

    ASSERT_TRUE(runUntilHeld(3.0));
    EXPECT_TRUE(logged("Showing tutorial override"));
    // The grant is exactly the price of one umehara copy, so the player can pay for the drag the
    // lesson asks for.
    EXPECT_EQ(cost(), costBefore + umeharaCopy);
    EXPECT_EQ(game()->getSpeed(), GameSpeed::Normal);
    EXPECT_EQ(messages()->getLocalZOrder(), kGuidedMessagesZ);
    expectDialogue("Tutorial_1_Backup");
    // The bar answers with the box's number counted from 1, or 0 for a box that cannot be pressed.
    // The second box gives 0 during the lesson and 2 once it is over.
    EXPECT_EQ(game()->getCharactersBar()->getPressedCharacter(barBoxPoint(0)), 1);
    EXPECT_EQ(game()->getCharactersBar()->getPressedCharacter(barBoxPoint(1)), 0) << "the second box is gray";
    runSeconds(2.1);
    EXPECT_EQ(dimmer(), nullptr) << "the guide comes 2.2 s after the line";
    Student* marked = studentOnSeat(2, 0);
    ASSERT_NE(marked, nullptr);
    // Kept to show later that the student goes back to the same drawing order.
    const int seatedZ = marked->getLocalZOrder();
    EXPECT_NE(seatedZ, kRaisedStudentZ);

    runSeconds(0.2);
    // 180 + 956 = 1136, the full height of the screen. The dimmer leaves the bottom 180 open, so
    // touches that start there still get through.
    expectDimmer(engine::Size(640.f, 956.f), engine::Vec2(0.f, 180.f));
    EXPECT_EQ(marked->getLocalZOrder(), kRaisedStudentZ);
    EXPECT_FALSE(marked->isActivationLocked());
    // Only the marked seat is unlocked. The seat beside it keeps the lock from the start of the
    // wave.
    EXPECT_TRUE(studentOnSeat(3, 0)->isActivationLocked());
    ASSERT_EQ(focusCircles().size(), 1u);
    EXPECT_EQ(focusCircles().front()->getPosition(), marked->getPosition() + engine::Vec2(0.f, 20.f));
    EXPECT_EQ(gestures().size(), 1u);
    expectTutorialBox("Tutorial_1_Possess", engine::Vec2(320.f, 818.f));

    // The battle is held: no time passes and the wave's zombies (due at 2 s) do not come.
    const float heldAt = game()->getGameTime();
    runSeconds(1.0);
    EXPECT_FLOAT_EQ(game()->getGameTime(), heldAt);
    EXPECT_TRUE(Zonbie::zonbies.empty());

    // The gray box cannot be dragged; a locked seat takes nothing.
    dragCharacterToSeat(1, 2, 0);
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "generic");
    dragCharacterToSeat(0, 3, 0);
    EXPECT_EQ(studentOnSeat(3, 0)->getName(), "generic");
    EXPECT_TRUE(game()->isTutorialPaused());

    // The same drag that just failed from the gray box and onto the locked seat now joins the
    // right box to the right seat.
    dragCharacterToSeat(0, 2, 0);
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "umehara");
    runFrames(1);
    EXPECT_FALSE(game()->isTutorialPaused());
    EXPECT_TRUE(guideGone());
    EXPECT_EQ(marked->getLocalZOrder(), seatedZ) << "back among the seated";
    EXPECT_EQ(game()->getCharactersBar()->getPressedCharacter(barBoxPoint(1)), 2);
    // The end of the lesson lifts the activation lock from all students, not just from the marked
    // seat.
    for (const engine::RefPtr<Student>& student : Student::students) {
        EXPECT_FALSE(student->isActivationLocked()) << student->getName();
    }
    EXPECT_EQ(messages()->getLocalZOrder(), kMessagesZ);
    runSeconds(1.0);
    // The clock moves again. The check asks for 0.9 of the 1 s played, to leave room for the
    // length of a frame.
    EXPECT_GT(game()->getGameTime(), heldAt + 0.9f);
}

// With only tennis in the room there is no umehara whose copy price could be granted, so the
// lesson falls back to a fixed 100.
TEST_F(StageTutorialTest, CopyLessonWithoutUmeharaGrantsAHundred) {
    writeRoom(kStage,
              roomXml(kFirstStageTargets, "<student><name>tennis</name><position>1,1</position></student>",
                      tutorialXml("tutorial_override", 1, 0.5f)),
              waveXml("normal", 100.f, 1.f, 1));
    ASSERT_TRUE(startStage(kStage));
    ASSERT_TRUE(runUntilStarted());
    const int costBefore = cost();
    ASSERT_TRUE(runUntilHeld(2.0));
    EXPECT_EQ(cost(), costBefore + 100);
}

TEST_F(StageTutorialTest, FlameLessonShowsTheFlameAndEndsWithAFreeFlame) {
    startFlameLesson();
    // Counted while the lesson waits and again after the flame, so an item spent by the tap would
    // show.
    const int flames = GameControl::getInstance()->getCurrentItems("shujinkou_item");
    EXPECT_EQ(messages()->getLocalZOrder(), kGuidedMessagesZ);
    expectDialogue("Tutorial_Yakisoba_Pan");
    EXPECT_TRUE(buttonShownAt(toolbar(), flameButtonPoint()));
    // The lesson brings back only the flame. The shield stays hidden by the items lock until the
    // lesson ends.
    EXPECT_FALSE(buttonShownAt(toolbar(), shieldButtonPoint()));
    runSeconds(2.1);
    EXPECT_EQ(dimmer(), nullptr);

    runSeconds(0.2);
    expectDimmer(engine::Size(640.f, 956.f), engine::Vec2(0.f, 180.f));
    expectTapGestureAt(engine::Vec2(toolbar()->getFlameItemPositionX(), 44.f));
    expectTutorialBox("Tutorial_Flame", engine::Vec2(320.f, 568.f));

    tap(flameButtonPoint());
    EXPECT_FALSE(game()->isTutorialPaused());
    EXPECT_TRUE(guideGone());
    EXPECT_TRUE(logged("Using ultimate from shujinkou"));
    EXPECT_EQ(GameControl::getInstance()->getCurrentItems("shujinkou_item"), flames)
        << "the lesson's flame is free";
    EXPECT_TRUE(buttonShownAt(toolbar(), shieldButtonPoint()));
    EXPECT_EQ(messages()->getLocalZOrder(), kMessagesZ);
}

TEST_F(StageTutorialTest, SkillLessonMarksTennisThenTheSkillButtonAndStartsAnUnpaidUltimate) {
    startSkillLesson();
    // Taken before the skill is pressed, to compare with the amount left once the ultimate runs.
    const int matter = GameControl::getInstance()->getCurrentExoticMatter();
    EXPECT_EQ(messages()->getLocalZOrder(), kSkillMessagesZ);
    expectDialogue("Tutorial_Azuma_Skill");
    EXPECT_TRUE(messages()->ascensionIsDisabled());
    EXPECT_TRUE(messages()->freeSkillsEnabled());
    // Skills stay locked while the line is read, although they are already free. The lock is
    // lifted only when the guide appears.
    EXPECT_TRUE(messages()->skillsAreDisabled());
    runSeconds(2.1);
    EXPECT_EQ(dimmer(), nullptr);
    Student* tennis = studentNamed("tennis");
    ASSERT_NE(tennis, nullptr);
    const int seatedZ = tennis->getLocalZOrder();
    EXPECT_NE(seatedZ, kRaisedStudentZ);

    runSeconds(0.2);
    EXPECT_FALSE(messages()->skillsAreDisabled());
    // The dimmer covers the full 640 by 1136 here, since neither of the two touches asked for is
    // on the toolbar.
    expectDimmer(engine::Size(640.f, 1136.f), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(tennis->getLocalZOrder(), kRaisedStudentZ);
    EXPECT_FALSE(tennis->isSelectionLocked());
    ASSERT_EQ(focusCircles().size(), 1u);
    EXPECT_EQ(focusCircles().front()->getPosition(), tennis->getPosition() + engine::Vec2(0.f, 20.f));
    expectTutorialBox("Tutorial_Skills", engine::Vec2(320.f, 818.f));

    // The whole screen is dimmed: the toolbar takes nothing either.
    tap(pauseButtonPoint());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());

    tap(seatPoint(1, 1));
    EXPECT_EQ(game()->getSelectedStudent(), tennis);
    EXPECT_EQ(messages()->getShownType(), BoxType::Selection);
    // Selecting tennis moves the lesson to its second mark: the focus circle goes and a tap
    // gesture takes its place over the skill button.
    EXPECT_TRUE(focusCircles().empty());
    expectTapGestureAt(kMarkedSkillButton);
    EXPECT_TRUE(buttonShownAt(messages(), kMarkedSkillButton)) << "the mark lies over the skill button";
    tap(kBareFloor);
    // A stray tap between the two steps neither drops the selection nor presses the skill, so the
    // player cannot lose the way halfway through.
    EXPECT_EQ(game()->getSelectedStudent(), tennis);
    EXPECT_FALSE(logged("PRESSED"));

    tap(kMarkedSkillButton);
    EXPECT_TRUE(logged("PRESSED"));
    EXPECT_FALSE(game()->isTutorialPaused());
    EXPECT_TRUE(guideGone());
    EXPECT_EQ(tennis->getLocalZOrder(), seatedZ) << "back among the seated";
    EXPECT_FALSE(messages()->ascensionIsDisabled());
    EXPECT_FALSE(messages()->freeSkillsEnabled());
    EXPECT_EQ(messages()->getLocalZOrder(), kMessagesZ);
    // The readings at 0.1 s and 0.25 s lie on either side of the 0.2 s wait.
    runSeconds(0.1);
    EXPECT_FALSE(tennis->isUltimateActive()) << "the ultimate waits 0.2 s";
    runSeconds(0.15);
    EXPECT_TRUE(tennis->isUltimateActive());
    EXPECT_EQ(GameControl::getInstance()->getCurrentExoticMatter(), matter) << "the lesson's skill is unpaid";
}

TEST_F(StageTutorialTest, ShieldLessonForgivesTheLastLifeAndEndsWithAFreeShield) {
    startShieldLesson();
    if (HasFatalFailure()) return;
    // The fallback is true, so a key that was not stored would fail the check. Only a stored false
    // passes.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("show_shield_tutorial", true))
        << "stored the moment the lesson starts";
    // The walker's arrival should have cost the one life left, and it is still there.
    EXPECT_EQ(game()->getRoom()->lives.asInt(), 1);
    EXPECT_EQ(messages()->getLocalZOrder(), kGuidedMessagesZ);
    expectDialogue("Tutorial_Nakamura_Shield");
    const int shields = GameControl::getInstance()->getCurrentItems("shujinkou_item_2");
    // 1.9 s and then 2.1 s lie on either side of the 2 s after which the guide comes.
    runSeconds(1.9);
    EXPECT_EQ(dimmer(), nullptr) << "the guide comes 2 s after the line";

    runSeconds(0.2);
    // Everything above the toolbar, 90 high.
    expectDimmer(engine::Size(640.f, 1046.f), engine::Vec2(0.f, 90.f));
    EXPECT_TRUE(buttonShownAt(toolbar(), shieldButtonPoint()));
    expectTapGestureAt(engine::Vec2(toolbar()->getShieldItemPositionX(), 44.f));
    expectTutorialBox("Tutorial_Barrier", engine::Vec2(320.f, 568.f));

    tap(shieldButtonPoint());
    EXPECT_FALSE(game()->isTutorialPaused());
    EXPECT_TRUE(guideGone());
    // The tap gives nakamura a real shield of 5, although the count of shield items stays the
    // same.
    EXPECT_EQ(studentNamed("nakamura")->getShield(), 5);
    EXPECT_EQ(GameControl::getInstance()->getCurrentItems("shujinkou_item_2"), shields)
        << "the lesson's shield is free";
    EXPECT_EQ(messages()->getLocalZOrder(), kMessagesZ);
}

}  // namespace
}  // namespace velmora_test
