// The player's touches on the classroom: dragging a character from the characters bar onto an empty
// seat, selecting a student, marking a zombie as everybody's first target and clearing both with a tap
// on the floor; and every drop the classroom refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "battle_scene/classroom_fixture.h"
#include "battle_ui/characters_bar.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"
#include "support/case_name.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"

namespace velmora_test {
namespace {

using velmora_testing::isShown;
using velmora_testing::worldPosition;

// The dragged character is held this far above the finger.
const engine::Vec2 kDragLift(0.f, 70.f);
// Floor above the seats and the zombies' row, where nothing stands.
const engine::Vec2 kBareFloor(560.f, 1010.f);
// The tints of the placement circle: green over a seat that would take the character, red over one
// that would not.
const engine::Color3B kGreen(0, 255, 0);
const engine::Color3B kRed(255, 0, 0);

// Compares the sprite's program with the cached one by identity. A name the cache does not know or
// a sprite without a program state gives false, so two nulls never count as a match.
bool drawnWith(const engine::Sprite* sprite, const char* programName) {
    const engine::ShaderProgram* program = engine::ShaderProgramCache::getInstance()->getProgram(programName);
    const engine::ProgramState* state = sprite->getProgramState();
    return program && state && state->getProgram() == program;
}

// Goes through the whole class, where an empty seat is a student too, named "generic". A copy
// takes on its source's name, so a rise in the count gives away an unwanted copy.
int countNamed(const std::string& name) {
    int count = 0;
    for (const engine::RefPtr<Student>& student : Student::students) {
        if (student->getName() == name) ++count;
    }
    return count;
}

class StageInputTest : public ClassroomTest {};

TEST_F(StageInputTest, TouchesBeforeTheBattleStartsAreClaimedAndDoNothing) {
    ASSERT_TRUE(enterClassroom());
    ASSERT_FALSE(game()->isStarted());

    // Seat (3, 1) lies at 432, 448, which is the point named by the touch-ended line checked at
    // the end.
    tap(seatPoint(3, 1));
    app->drag(barBoxPoint(kUmeharaBox), seatPoint(2, 0));
    // Lets a frame pass so that any effect of the touches has had its chance to show before the
    // checks.
    runFrames(1);
    // Checked again after the touches: had the battle begun meanwhile, the checks below would no
    // longer be about the intro.
    ASSERT_FALSE(game()->isStarted()) << "the intro is still running";

    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_FALSE(selectionBoxShown());
    EXPECT_EQ(draggedSprite(), nullptr);
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "generic");
    EXPECT_EQ(cost(), kStartingCost);
    // These are the lines that a bar press, a selection, a tap on the floor and a failed drop
    // would log.
    for (const char* line : {"Characters toolbar pressed: 1, umehara", "Selected: Student -> Character",
                             "Selected: Classroom", "Cannot copy, no target"}) {
        EXPECT_FALSE(logged(line)) << line;
    }
    // Claimed: the touch's end still comes to the classroom.
    EXPECT_TRUE(logged("Touch ended point: 432.000000,448.000000"));
}

TEST_F(StageInputTest, DraggingACharacterOntoAnEmptySeatCopiesItThereForItsCopyCost) {
    ASSERT_TRUE(playClassroom());

    dragCharacterToSeat(kUmeharaBox, 2, 0);

    Student* copy = studentOnSeat(2, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "umehara");
    // The copy is paid for exactly once, at the drop.
    EXPECT_EQ(cost(), kStartingCost - kUmeharaCopyCost);
    EXPECT_TRUE(loggedInOrder({"Characters toolbar pressed: 1, umehara", "Source character: umehara",
                               "Copying umehara to generic."}));
    EXPECT_TRUE(skillBoxShows("Cuts/shujinkou_action.png", localised("skill_name_override")));
    EXPECT_TRUE(smallBannerFrom(skillBanner("override"), protagonist()->getPosition()))
        << "the override banner";
    EXPECT_TRUE(heard(SoundEffect::Override));
    EXPECT_EQ(draggedSprite(), nullptr);
    EXPECT_FALSE(statusBoxShown());

    // The copy's astral body is called in and fights from the seat.
    ASSERT_TRUE(app->runUntil([copy] { return isShown(copy->getAstralSprite()); }, 5.0));
}

// The only zombie of the only wave walks in at once: when it goes, the stage is cleared.
constexpr const char* kLastZombieWave =
    "<wave><zonbie><name>normal</name><time>0</time><interval>1</interval><repeat>1</repeat></zonbie></wave>";

// The flame ends the stage about 1.2 s after the tap, when some 0.9 s of the copy's 2.1 s call-in
// is left. The copy therefore finishes appearing after the stage has already told its students to
// stop.
TEST_F(StageInputTest, ACopyStillAppearingWhenTheStageEndsIsStoodDownOnceItHasAppeared) {
    ASSERT_TRUE(playClassroom({}, kLastZombieWave));
    ASSERT_TRUE(app->runUntil([] { return !Zonbie::zonbies.empty(); }, 2.0));
    // The flame strikes every zombie 1.2 s later, while the copy's 2.1 s call-in still runs.
    tap(flameButtonPoint());
    dragCharacterToSeat(kUmeharaBox, 2, 0);
    // Holds a reference of its own, so the copy stays valid whatever the ending stage does with
    // its students.
    const engine::RefPtr<Student> copy(studentOnSeat(2, 0));
    ASSERT_EQ(copy->getName(), "umehara");
    ASSERT_TRUE(app->runUntil([this] { return game()->isFinished(); }, 3.0));
    // Without this the test could pass on a copy that had appeared in time and was stood down in
    // the ordinary way.
    ASSERT_FALSE(isShown(copy->getAstralSprite())) << "still appearing when the stage ended";

    // Long enough for the remaining 0.9 s of the call-in, yet short enough that the classroom is
    // still the running scene.
    runSeconds(1.5);
    ASSERT_NE(game(), nullptr) << "the clear screen has not replaced the classroom yet";
    EXPECT_TRUE(copy->isStageFinished());
    EXPECT_FALSE(isShown(copy->getAstralSprite()));
    EXPECT_FALSE(isShown(copy->getAuraSprite()));
    EXPECT_FALSE(isShown(copy->getHPBarFront()));
}

TEST_F(StageInputTest, TheDraggedCharacterFollowsAboveTheFingerWithItsStatusShowing) {
    ASSERT_TRUE(playClassroom());

    // Pressed and held without a release, so the character stays in hand for the checks before and
    // after the move.
    app->press(barBoxPoint(kTennisBox));
    engine::Sprite* dragged = draggedSprite();
    ASSERT_NE(dragged, nullptr);
    EXPECT_TRUE(shows(dragged, "Students/tennis/0_0_0_0.png"));
    EXPECT_TRUE(isShown(dragged));
    EXPECT_EQ(dragged->getPosition(), barBoxPoint(kTennisBox) + kDragLift);
    EXPECT_EQ(dragged->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_TRUE(statusBoxShown());
    EXPECT_TRUE(logged("Characters toolbar pressed: 2, tennis"));

    const engine::Vec2 finger(300.f, 900.f);
    app->moveTo(finger);
    // With the finger at 300, 900 the character hangs at 300, 970.
    EXPECT_EQ(dragged->getPosition(), finger + kDragLift);
    EXPECT_TRUE(statusBoxShown());

    app->release();
    // Looked up anew, not read through the earlier pointer, because the sprite has left the
    // classroom by now.
    EXPECT_EQ(draggedSprite(), nullptr);
    EXPECT_FALSE(statusBoxShown());
}

TEST_F(StageInputTest, ATouchTheSystemCancelsDropsTheDraggedCharacterAndSeatsNobody) {
    ASSERT_TRUE(playClassroom());
    // A touch of the device's own, so that the system can cancel it (an incoming call).
    constexpr int kTouchId = 77;
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    // Began, Moved and Cancelled are given a frame apiece, so the classroom handles one phase
    // before the next is queued.
    touches->queueTouch(engine::EventTouch::Phase::Began, kTouchId, barBoxPoint(kUmeharaBox));
    runFrames(1);
    touches->queueTouch(engine::EventTouch::Phase::Moved, kTouchId, seatPoint(2, 0));
    runFrames(1);
    ASSERT_NE(draggedSprite(), nullptr);
    // The circle must be up first, or finding it hidden after the cancel would prove nothing.
    ASSERT_TRUE(isShown(placementCircle()));

    // Cancelled over a free, affordable seat, where an ordinary release would have made a copy.
    // Seat (2, 0) lies at 320, 336, the point in the log line.
    touches->queueTouch(engine::EventTouch::Phase::Cancelled, kTouchId, seatPoint(2, 0));
    runFrames(1);

    EXPECT_TRUE(logged("Touch canceled at point: 320.000000,336.000000"));
    EXPECT_EQ(draggedSprite(), nullptr);
    EXPECT_FALSE(statusBoxShown());
    EXPECT_FALSE(placementCircle()->isVisible());
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "generic");
    EXPECT_EQ(cost(), kStartingCost);
}

TEST_F(StageInputTest, AnUnaffordableCharacterIsDrawnGrayAndMarksNoSeat) {
    ASSERT_TRUE(playClassroom());
    // One short of the price, the nearest balance that must still be refused.
    setCost(kUmeharaCopyCost - 1);

    app->press(barBoxPoint(kUmeharaBox));
    ASSERT_NE(draggedSprite(), nullptr);
    // A free seat, a student's seat and the representative's: without the money not even the red
    // circle appears.
    for (const engine::Vec2& seat : {seatPoint(2, 0), seatPoint(3, 1), seatPoint(0, 0)}) {
        app->moveTo(seat);
        runFrames(1);
        EXPECT_TRUE(drawnWith(draggedSprite(), "GrayscaleProgram")) << seat.x << "," << seat.y;
        EXPECT_EQ(draggedSprite()->getBlendFunc(), engine::BlendMode::NonPremultiplied);
        EXPECT_FALSE(placementCircle()->isVisible()) << seat.x << "," << seat.y;
    }

    // The balance grows while the character is held: it takes its colours back and marks the seat.
    setCost(kUmeharaCopyCost);
    // One point to the side, so that the finger really moves and the classroom looks at the
    // balance again while still over the same seat.
    app->moveTo(seatPoint(2, 0) + engine::Vec2(1.f, 0.f));
    runFrames(1);
    EXPECT_TRUE(drawnWith(draggedSprite(), engine::ShaderProgramCache::kPositionTextureColorNoMVP));
    EXPECT_TRUE(isShown(placementCircle()));
    app->release();
}

TEST_F(StageInputTest, ThePlacementCircleIsGreenOnlyOverAFreeSeat) {
    ASSERT_TRUE(playClassroom());
    // An empty seat that is locked must count as taken, although the student on it is still a
    // "generic" one.
    studentOnSeat(4, 4)->setActivationLocked(true);
    struct Seat {
        int x;
        int y;
        const char* what;
        engine::Color3B tint;
    };
    // One drag passes over these in order. It starts and ends on green with red between, so the
    // tint has to change in both directions and cannot merely stick.
    const Seat seats[] = {
        {2, 0, "an empty seat", kGreen},     {3, 1, "tennis's seat", kRed},
        {0, 0, "the representative", kRed},  {1, 0, "the protagonist", kRed},
        {4, 4, "a locked empty seat", kRed}, {4, 3, "another empty seat", kGreen},
    };

    app->press(barBoxPoint(kUmeharaBox));
    for (const Seat& seat : seats) {
        // The finger is off the centre on purpose: at 442, 438 over seat (3, 1) the circle must
        // still sit at 432, 448, so it snaps to the seat and does not follow the finger.
        app->moveTo(seatPoint(seat.x, seat.y) + engine::Vec2(10.f, -10.f));
        engine::Sprite* circle = placementCircle();
        ASSERT_NE(circle, nullptr);
        EXPECT_TRUE(isShown(circle)) << seat.what;
        EXPECT_EQ(circle->getPosition(), seatPoint(seat.x, seat.y)) << seat.what;
        EXPECT_EQ(circle->getColor(), seat.tint) << seat.what;
    }
    // The circle was showing over the last seat, so this checks that leaving the seats hides it.
    app->moveTo(kBareFloor);
    EXPECT_FALSE(placementCircle()->isVisible()) << "off every seat";
    app->release();
    EXPECT_FALSE(placementCircle()->isVisible());
}

// What happened before the drop.
enum class Before { Nothing, CostBelowTheCopyCost, SeatLocked, ProtagonistFainted };

// A drop that must be refused: what is set up first, where the character is let go and which signs
// of the refusal are expected.
struct RefusedDrop {
    const char* name;
    Before before;
    engine::Vec2 dropPoint;
    // What the classroom logs for the refusal, in order.
    std::vector<std::string> lines;
    // The bubble over the protagonist, or "" for a refusal that is only logged.
    const char* bubbleKey;
};

class RefusedDropTest : public StageInputTest, public ::testing::WithParamInterface<RefusedDrop> {};

TEST_P(RefusedDropTest, CostsNothingAndSeatsNobody) {
    const RefusedDrop& drop = GetParam();
    ASSERT_TRUE(playClassroom());
    switch (drop.before) {
        case Before::Nothing:
            break;
        case Before::CostBelowTheCopyCost:
            setCost(kUmeharaCopyCost - 1);
            break;
        case Before::SeatLocked:
            studentOnSeat(2, 0)->setActivationLocked(true);
            break;
        case Before::ProtagonistFainted:
            // Fainting the protagonist is what freezes the classroom; the check makes sure the
            // freeze is on before the drag.
            faint(protagonist());
            ASSERT_TRUE(game()->isFrozen());
            break;
    }
    // Read after the set-up, since one case lowers the cost itself.
    const int costBefore = cost();

    app->drag(barBoxPoint(kUmeharaBox), drop.dropPoint);
    runFrames(1);

    EXPECT_TRUE(loggedInOrder(drop.lines));
    // Checks both ways: a line must be logged if the case lists it and must be missing if it does
    // not. "WhileFrozen" lists only the frozen line, so the drop must be refused before the source
    // character is even looked up.
    for (const char* line :
         {"Source character: umehara", "Cannot copy, insuficient funds.", "Cannot copy, no target",
          "No actions can be performed while frozen", "Copying umehara to generic."}) {
        const bool listed = std::find(drop.lines.begin(), drop.lines.end(), line) != drop.lines.end();
        EXPECT_EQ(logged(line), listed) << line;
    }
    EXPECT_EQ(cost(), costBefore);
    // The room has an umehara of its own on seat (1, 3), so 1 means no copy was added.
    EXPECT_EQ(countNamed("umehara"), 1) << "only the room's own";
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "generic");
    EXPECT_FALSE(heard(SoundEffect::Override));
    // An empty key stands for no bubble, so the bubble's text must then be empty too.
    EXPECT_EQ(bubbleText(), *drop.bubbleKey ? localised(drop.bubbleKey) : "");
    EXPECT_EQ(draggedSprite(), nullptr);
    EXPECT_FALSE(statusBoxShown());
    EXPECT_FALSE(placementCircle()->isVisible());
}

// Taken straight from the grid, because the cases below are built outside any test body.
const engine::Vec2 kEmptySeat = battle_grid::cellCentre(2, 0);
const engine::Vec2 kTennisSeat = battle_grid::cellCentre(3, 1);
const engine::Vec2 kProtagonistSeat = battle_grid::cellCentre(1, 0);
const engine::Vec2 kRepresentativeSeat = battle_grid::cellCentre(0, 0);

// Only the representative's seat answers with a bubble and logs none of the known lines. In
// "WithoutTheCost" the source line comes before the refusal, so the balance is checked after the
// source character is found.
INSTANTIATE_TEST_SUITE_P(
    Drops, RefusedDropTest,
    ::testing::Values(
        RefusedDrop{"OutsideEverySeat", Before::Nothing, kBareFloor, {"Cannot copy, no target"}, ""},
        RefusedDrop{"OnAStudentsSeat", Before::Nothing, kTennisSeat, {"Cannot copy, no target"}, ""},
        RefusedDrop{"OnTheProtagonist", Before::Nothing, kProtagonistSeat, {"Cannot copy, no target"}, ""},
        RefusedDrop{"OnALockedSeat", Before::SeatLocked, kEmptySeat, {"Cannot copy, no target"}, ""},
        RefusedDrop{"OnTheRepresentative",
                    Before::Nothing,
                    kRepresentativeSeat,
                    {},
                    "game_override_position_nakamura"},
        RefusedDrop{"WithoutTheCost",
                    Before::CostBelowTheCopyCost,
                    kEmptySeat,
                    {"Source character: umehara", "Cannot copy, insuficient funds."},
                    ""},
        RefusedDrop{"WhileFrozen",
                    Before::ProtagonistFainted,
                    kEmptySeat,
                    {"No actions can be performed while frozen"},
                    ""}),
    caseName<RefusedDrop>);

TEST_F(StageInputTest, AGrayBarBoxStartsNoDragAndATouchOnTheBarDeselects) {
    ASSERT_TRUE(playClassroom());
    // Something has to be selected first, or the deselection by the touch on the bar could not be
    // seen.
    tap(seatPoint(3, 1));
    ASSERT_EQ(game()->getSelectedStudent(), studentOnSeat(3, 1));
    // Only umehara's box is disabled. The cost would still cover the copy, so it is the gray box
    // alone that stops the drag.
    game()->getCharactersBar()->setEnabledForCharacter(kUmeharaBox, false);

    app->drag(barBoxPoint(kUmeharaBox), seatPoint(2, 0));
    runFrames(1);

    EXPECT_EQ(game()->getSelectedStudent(), nullptr) << "a touch on the bar deselects";
    EXPECT_FALSE(selectionBoxShown());
    EXPECT_FALSE(logged("Characters toolbar pressed: 1, umehara"));
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "generic");
    EXPECT_EQ(cost(), kStartingCost);

    // The next box is still enabled.
    dragCharacterToSeat(kTennisBox, 2, 0);
    EXPECT_EQ(studentOnSeat(2, 0)->getName(), "tennis");
}

TEST_F(StageInputTest, TappingAStudentSelectsItAndTappingItAgainDeselects) {
    ASSERT_TRUE(playClassroom());
    Student* tennis = studentOnSeat(3, 1);

    tap(seatPoint(3, 1));
    EXPECT_TRUE(logged("Selected: Student -> Character"));
    EXPECT_EQ(game()->getSelectedStudent(), tennis);
    EXPECT_TRUE(selectionBoxShown());
    engine::Sprite* range = rangeCircle();
    ASSERT_NE(range, nullptr);
    EXPECT_TRUE(isShown(range));
    // The circle is centred on the student, not on the point that was touched.
    EXPECT_EQ(range->getPosition(), tennis->getPosition());
    // The circle turns, so its drawn width is measured unturned: the picture's width at its scale.
    EXPECT_FLOAT_EQ(range->getContentSize().width * range->getScaleX(), 2.f * tennis->getRange())
        << "the circle spans the reach on both sides";
    // A lower order draws the circle beneath the student, so it does not cover the picture.
    EXPECT_LT(range->getLocalZOrder(), tennis->getLocalZOrder());

    // Another student takes the selection over.
    tap(seatPoint(1, 3));
    EXPECT_EQ(game()->getSelectedStudent(), studentOnSeat(1, 3));
    EXPECT_EQ(rangeCircle()->getPosition(), studentOnSeat(1, 3)->getPosition());

    // The second tap on the same student takes the other branch: it clears the selection and hides
    // the circle, which stays in the scene for the next one.
    tap(seatPoint(1, 3));
    EXPECT_TRUE(logged("Selected: Student -> Was previously selected."));
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_FALSE(selectionBoxShown());
    EXPECT_FALSE(rangeCircle()->isVisible());

    // An empty seat is floor.
    tap(seatPoint(2, 0));
    // The "generic" student on an empty seat must not become the selection; the tap counts as one
    // on the classroom.
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_TRUE(logged("Selected: Classroom"));
}

TEST_F(StageInputTest, LockedStudentsCannotBeSelected) {
    ASSERT_TRUE(playClassroom(
        {}, kQuietWave, "<tutorial><id>tutorial_lock_selection</id><wave>1</wave><time>0</time></tutorial>"));
    // An ordinary student, the protagonist and the representative: the lock holds for the three
    // alike, and the taps fall through to the floor, as the last check shows.
    for (const engine::Vec2& seat : {seatPoint(3, 1), seatPoint(1, 0), seatPoint(0, 0)}) {
        tap(seat);
        EXPECT_EQ(game()->getSelectedStudent(), nullptr) << seat.x << "," << seat.y;
    }
    EXPECT_FALSE(selectionBoxShown());
    EXPECT_FALSE(logged("Selected: Student -> Character"));
    EXPECT_TRUE(logged("Selected: Classroom"));
}

TEST_F(StageInputTest, WhereTwoStudentsBoxesOverlapTheFirstInTheClassListTakesTheTouch) {
    ASSERT_TRUE(playClassroom());
    Student* umehara = studentOnSeat(1, 3);
    Student* tennis = studentOnSeat(3, 1);
    // The test rests on umehara coming first in the list; if the class order changed, this fails
    // here and not with a puzzling selection below.
    ASSERT_LT(std::find(Student::students.begin(), Student::students.end(), umehara),
              std::find(Student::students.begin(), Student::students.end(), tennis));
    // Tennis stands half over umehara's box.
    tennis->setPosition(umehara->getPosition() + engine::Vec2(40.f, 0.f));

    // 20 points right of umehara is also 20 points left of tennis, who now stands 40 to the right,
    // so the touch lies in both boxes.
    tap(umehara->getPosition() + engine::Vec2(20.f, 0.f));
    EXPECT_EQ(game()->getSelectedStudent(), umehara);

    // This point is 40 + 20 = 60 points right of umehara, past that box but still inside tennis's.
    tap(tennis->getPosition() + engine::Vec2(20.f, 0.f));
    EXPECT_EQ(game()->getSelectedStudent(), tennis) << "beyond umehara's box";
}

// One zombie walks in at once along the row above the seats; the second keeps the wave going.
constexpr const char* kOneZombieWave =
    "<wave><zonbie><name>normal</name><time>0</time><interval>1</interval><repeat>1</repeat></zonbie>"
    "<zonbie><name>normal</name><time>3600</time><interval>1</interval><repeat>1</repeat></zonbie></wave>";

// Adds a walking zombie to the classroom. The first in the list is the time-0 one throughout,
// since the second is due only after an hour.
class ZombieTargetTest : public StageInputTest {
  protected:
    // Plays until the first zombie has walked onto the screen.
    Zonbie* zombieInSight() {
        // Gives null if the battle does not start or the zombie does not come far enough in 10 s,
        // so callers must check the result before using it.
        if (!playClassroom({}, kOneZombieWave)) return nullptr;
        const bool inSight = app->runUntil(
            [] { return !Zonbie::zonbies.empty() && Zonbie::zonbies.front()->getPositionX() < 580.f; }, 10.0);
        return inSight ? Zonbie::zonbies.front().get() : nullptr;
    }

    // The mark over the targeted zombie: the holder of the arrow picture.
    engine::Node* targetArrow() const {
        // Returns the parent because that node is placed over the zombie, while the picture bobs
        // inside it. Null if no arrow picture is in the scene.
        for (engine::Sprite* sprite : velmora_testing::findAllOfType<engine::Sprite>(game())) {
            if (shows(sprite, "Interface/down_arrow.png")) return sprite->getParent();
        }
        return nullptr;
    }
};

TEST_F(ZombieTargetTest, TappingAZombieMarksItWithTheArrowAndTappingItAgainClearsIt) {
    Zonbie* zombie = zombieInSight();
    ASSERT_NE(zombie, nullptr);

    tap(zombie->getPosition());
    EXPECT_TRUE(loggedInOrder({"Selected: Zombie", "Selecting new zombie..."}));
    EXPECT_EQ(game()->getTargetedZombie(), zombie);
    // The arrow is placed by the frame update, not by the tap, so its position is good only after
    // a frame.
    runFrames(1);
    engine::Node* arrow = targetArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(isShown(arrow));
    // Placed before the zombie's step of the frame.
    EXPECT_NEAR(arrow->getPositionX(), zombie->getPositionX(), 1.f);
    EXPECT_NEAR(arrow->getPositionY(), zombie->getPositionY() + 75.f, 1.f);

    // The zombie has walked on since the first tap, so its position is read again to hit it.
    tap(zombie->getPosition());
    EXPECT_TRUE(logged("De-selecting zombie..."));
    EXPECT_EQ(game()->getTargetedZombie(), nullptr);
    runFrames(1);
    // The arrow is hidden and not removed, so the pointer found earlier can still be asked.
    EXPECT_FALSE(isShown(arrow));
}

TEST_F(ZombieTargetTest, TheArrowBobsOverTheMarkedZombieAsItWalks) {
    Zonbie* zombie = zombieInSight();
    ASSERT_NE(zombie, nullptr);
    tap(zombie->getPosition());
    runFrames(1);
    engine::Node* picture = targetArrow()->getChildren().front();
    // Starting beyond any real value lets the first frame set both ends.
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 48; ++frame) {  // one whole bob, 0.8 s
        runFrames(1);
        // Measured from the zombie, so its own walk drops out and only the bob is left: from 75 up
        // to 100 points, a swing of 25.
        const float lift = worldPosition(picture).y - zombie->getPositionY();
        low = std::min(low, lift);
        high = std::max(high, lift);
    }
    EXPECT_NEAR(low, 75.f, 2.f);
    EXPECT_NEAR(high, 100.f, 2.f);
}

TEST_F(ZombieTargetTest, ATapOnTheFloorClearsTheSelectionAndTheTarget) {
    Zonbie* zombie = zombieInSight();
    ASSERT_NE(zombie, nullptr);
    tap(zombie->getPosition());
    // Selecting a student after the zombie must leave the target in place; the two checks that
    // follow confirm that both are set before the floor is tapped.
    tap(seatPoint(3, 1));
    ASSERT_EQ(game()->getTargetedZombie(), zombie);
    ASSERT_EQ(game()->getSelectedStudent(), studentOnSeat(3, 1));

    tap(kBareFloor);
    // The selection and the target clear with the tap, but the arrow is hidden by the next frame
    // update.
    runFrames(1);

    EXPECT_TRUE(logged("Selected: Classroom"));
    EXPECT_EQ(game()->getSelectedStudent(), nullptr);
    EXPECT_EQ(game()->getTargetedZombie(), nullptr);
    EXPECT_FALSE(selectionBoxShown());
    EXPECT_FALSE(rangeCircle()->isVisible());
    EXPECT_FALSE(isShown(targetArrow()));
}

}  // namespace
}  // namespace velmora_test
