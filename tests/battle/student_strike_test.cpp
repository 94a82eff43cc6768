// The strike at the end of the wind-up: melee and all-around blows, throws (with "cute"'s extra targets)
// flying to their zombies, a healer's throw that outlives its thrower, and where the onomatopoeia shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "attack_cycle_fixture.h"
#include "battle/bouncing_tama.h"
#include "battle/tama.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

// The strike falls in the last of these frames, which has index 30 when counted from zero.
constexpr int kFirstStrike = 31;  // frames from the first look for a target to the end of its strike

// Builds the records for throwers and healers on top of the attack cycle. The records are changed
// before the student concerned is seated, and the tests then run frames up to the strike and look
// at what flies or was hit.
class StudentStrikeTest : public AttackCycleTest {
  protected:
    // Makes `entry` throw "<ammo>_<stage>.png" at `speed` points a frame.
    static void throws(StudentParameter& entry, const std::string& ammo, float speed) {
        // One picture per stage, in stage order: stage 1 of "cute" throws "cute_1.png".
        entry.throw_image_names = {ammo + "_0.png", ammo + "_1.png", ammo + "_2.png"};
        entry.throw_speed = speed;
    }
    // A thrower of its own ammunition.
    StudentParameter& thrower(const std::string& name, float speed = 10.f) {
        // A reference to the record itself, so a change made through it reaches the rules and not
        // a copy.
        StudentParameter& entry = record(name);
        throws(entry, name, speed);
        return entry;
    }
    // A healer working around the classmate it turns to.
    StudentParameter& healer(const std::string& name) {
        StudentParameter& entry = record(name);
        entry.recovery = true;
        // The same radius of 60 points for each of the three stages.
        entry.area_attack_circle = {60.f, 60.f, 60.f};
        return entry;
    }
    Student* hurtClassmate(const engine::Vec2& cell, int hp) {
        record("tennis");
        Student* student = seat("tennis", cell);
        // Set without notify, so hurting the classmate sends no event. If the seat could not be
        // filled, null is passed on to the test.
        if (student) student->setHP(hp, false);
        return student;
    }

    // Frames until nothing flies any more (at most `limit`).
    void flyToTheEnd(int limit = 120) {
        // The limit keeps a projectile that never lands from hanging the test; what the caller
        // checks afterwards then fails.
        for (int i = 0; i < limit && !Tama::tamas.empty(); ++i) runFrame();
    }
    // Keeps the order in which the projectiles were thrown, which callers compare as well.
    std::vector<engine::Node*> projectileTargets() const {
        std::vector<engine::Node*> targets;
        for (Tama* projectile : Tama::tamas) targets.push_back(projectile->getTarget());
        return targets;
    }
};

TEST_F(StudentStrikeTest, AnAllAroundBlowStrikesEveryZombieInRangeOnce) {
    record("yanki").round_attack = true;
    Student* student = seatInMiddle("yanki");
    ASSERT_NE(student, nullptr);
    // Three zombies stand 100, 100 and 120 points away on different sides, so facing cannot
    // matter. The one at 200 points is the counter-check that range still does.
    const std::vector<Zonbie*> inRange = {zombieAt({kMiddleX + 100.f, kMiddleY}, 20),
                                          zombieAt({kMiddleX - 100.f, kMiddleY}),
                                          zombieAt({kMiddleX, kMiddleY + 120.f})};
    Zonbie* outOfRange = zombieAt({kMiddleX + 200.f, kMiddleY});
    ASSERT_NE(outOfRange, nullptr);
    runFrames(kFirstStrike);
    for (Zonbie* zombie : inRange) {
        EXPECT_LT(zombie->getHP(), kToughHP);
        // Every hit leaves one number on its zombie, so exactly one number means it was struck
        // once and not once per victim.
        EXPECT_EQ(numbersOn(zombie).size(), 1u);
    }
    EXPECT_EQ(outOfRange->getHP(), kToughHP);
    EXPECT_TRUE(numbersOn(outOfRange).empty());
    EXPECT_TRUE(student->getBlinkSprite()->isVisible()) << "the blow done, the face shows again";
}

TEST_F(StudentStrikeTest, AThrowFliesToTheZombieAndStrikesItOnArrival) {
    // Chosen so that the 112 points to the zombie are a whole number of steps: 112 / 14 = 8
    // frames.
    thrower("tennis", 14.f);
    Student* student = seatInMiddle("tennis");
    Zonbie* zombie = zombieAt({kMiddleX + 112.f, kMiddleY});
    ASSERT_NE(zombie, nullptr);
    ASSERT_EQ(strikeFrames(student, kFirstStrike), std::vector<int>{30});
    ASSERT_EQ(Tama::tamas.size(), 1u);
    const Tama* projectile = Tama::tamas.front();
    // The projectile belongs to the layer and not to the student, so its position can be compared
    // directly with the student's.
    EXPECT_EQ(projectile->getParent(), layer_);
    EXPECT_EQ(projectile->getPosition(), student->getPosition()) << "thrown from the astral body";
    EXPECT_TRUE(shows(projectile, "Others/ammo/tennis_0.png"));

    int frames = 0;
    // HP is checked before each frame is run, so damage done at the throw or on the way would show
    // at once. The limit of 20 ends the loop should the projectile never arrive.
    for (; frames < 20 && !Tama::tamas.empty(); ++frames) {
        EXPECT_EQ(zombie->getHP(), kToughHP) << "in flight, frame " << frames;
        runFrame();
    }
    EXPECT_EQ(frames, 8) << "112 points at 14 a frame";
    const std::vector<const engine::Label*> numbers = numbersOn(zombie);
    ASSERT_EQ(numbers.size(), 1u);
    // The number shown has to be the HP really lost, whatever the damage was.
    EXPECT_EQ(numbers.front()->getString(), std::to_string(kToughHP - zombie->getHP()));
}

TEST_F(StudentStrikeTest, DuringTheTennisUltimateAThrowIsABallBouncingFromTheStudentTowardTheTarget) {
    thrower("tennis");
    Student* student = seatInMiddle("tennis");
    // Beyond the ordinary range: the ultimate reaches the whole room.
    ASSERT_NE(zombieAt({kMiddleX + 300.f, kMiddleY}), nullptr);
    student->useUltimate();
    runFrames(kFirstStrike);
    // A bouncing ball is kept in a list of its own, so code that waits for the ordinary
    // projectiles to land does not wait for it.
    EXPECT_TRUE(Tama::tamas.empty());
    ASSERT_EQ(BouncingTama::BouncingTamas.size(), 1u);
    const BouncingTama* ball = BouncingTama::BouncingTamas.front();
    EXPECT_EQ(ball->getParent(), layer_);
    EXPECT_EQ(ball->getPosition(), student->getPosition());
    // The zombie stands exactly to the right, so the direction is (1, 0). An x of 1 for a distance
    // of 300 shows that it is stored at unit length.
    EXPECT_NEAR(ball->getDirection().x, 1.f, 1e-5f);
    EXPECT_NEAR(ball->getDirection().y, 0.f, 1e-5f);
}

TEST_F(StudentStrikeTest, DuringTheMiriotaUltimateAThrowIsASkillProjectileThatStrikesOnArrival) {
    thrower("miriota", 20.f);
    Student* student = seatInMiddle("miriota");
    Zonbie* zombie = zombieAt({kMiddleX + 300.f, kMiddleY});
    ASSERT_NE(zombie, nullptr);
    student->useUltimate();
    runFrames(kFirstStrike);
    ASSERT_EQ(Tama::tamas.size(), 1u);
    // The picture is that of the skill, although the record names the thrower's own ammunition.
    // Unlike the tennis ball, this projectile is in the ordinary list, so flyToTheEnd waits for
    // it: 300 points at 20 a frame take about 15 frames.
    EXPECT_TRUE(shows(Tama::tamas.front(), "Others/effects/miriota_skill_000.png"));
    flyToTheEnd();
    EXPECT_LT(zombie->getHP(), kToughHP);
    EXPECT_EQ(numbersOn(zombie).size(), 1u);
}

struct CuteCase {
    const char* name;
    int level;
    // In the order of throwing: the target first, then its neighbours.
    std::vector<int> struck;  // indexes into {target, near1, far, near2, near3}
};

class CuteThrows : public StudentStrikeTest, public ::testing::WithParamInterface<CuteCase> {};

TEST_P(CuteThrows, ReachOneMoreZombieNearTheTargetPerStageNeverTheTargetTwice) {
    const CuteCase& c = GetParam();
    thrower("cute");
    Student* student = seatInMiddle("cute", c.level);
    ASSERT_NE(student, nullptr);
    // The target is listed first, so it would be its own first neighbour.
    const engine::Vec2 at(kMiddleX + 100.f, kMiddleY);
    // Seen from the target, the others stand 60, 100, 60 and 60 points away. The last stage throws
    // at 0, 1 and 3: number 2 is too far although it is listed earlier, and number 4 is near
    // enough but comes after the two extra throws are used up.
    const std::vector<Zonbie*> zombies = {
        zombieAt(at, 60), zombieAt(at + engine::Vec2(60.f, 0.f)), zombieAt(at + engine::Vec2(0.f, -100.f)),
        zombieAt(at + engine::Vec2(0.f, 60.f)), zombieAt(at + engine::Vec2(-60.f, 0.f))};
    ASSERT_NE(zombies.back(), nullptr);
    runFrames(kFirstStrike);

    std::vector<engine::Node*> expected;
    for (int index : c.struck) expected.push_back(zombies[static_cast<size_t>(index)]);
    // Compares order and length too, so a second throw at the target would fail here.
    EXPECT_EQ(projectileTargets(), expected);
    for (const Tama* projectile : Tama::tamas) {
        EXPECT_TRUE(shows(projectile, "Others/ammo/cute_" + std::to_string(c.level) + ".png"));
    }
    flyToTheEnd();
    for (size_t i = 0; i < zombies.size(); ++i) {
        const bool thrownAt =
            std::find(c.struck.begin(), c.struck.end(), static_cast<int>(i)) != c.struck.end();
        // One number on each zombie thrown at and none on the rest: a projectile passing or
        // landing near another zombie does not hurt it.
        EXPECT_EQ(numbersOn(zombies[i]).size(), thrownAt ? 1u : 0u) << "zombie " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, CuteThrows,
                         ::testing::Values(CuteCase{"first_stage_one", 0, {0}},
                                           CuteCase{"second_stage_two", 1, {0, 1}},
                                           CuteCase{"third_stage_three", 2, {0, 1, 3}}),
                         caseName<CuteCase>);

// A student that leaves no trace but a flag when it is finally released.
class WatchedStudent : public Student {
  public:
    // The flag must outlive the student, which keeps a reference to it and writes to it when
    // destroyed.
    static WatchedStudent* create(const std::string& name, const engine::Vec2& cell, bool& freed) {
        auto* student = new WatchedStudent(freed);
        // Until init succeeds nobody else owns the object, so a failure is cleaned up by hand.
        // Afterwards autorelease hands it over, and it lives on only while something retains it.
        if (!student->init(name, cell, false, 0)) {
            delete student;
            return nullptr;
        }
        student->autorelease();
        return student;
    }
    // Tells the test the moment of the release without touching the student, whose pointer is no
    // longer valid by then.
    ~WatchedStudent() override { freed_ = true; }

  private:
    explicit WatchedStudent(bool& freed) : freed_(freed) {}
    bool& freed_;
};

TEST_F(StudentStrikeTest, AHealersThrowOutlivesItsThrowerAndStillHeals) {
    // At 5 points a frame the 112 points between the two cells take more than twenty frames, which
    // leaves time to remove the thrower in mid-flight.
    throws(healer("hara"), "suibu", 5.f);
    bool freed = false;
    Student* thrower = WatchedStudent::create("hara", {2.f, 2.f}, freed);
    ASSERT_NE(thrower, nullptr);
    // The student is made by its own create and not by seat, so the test itself adds it to the
    // layer and shows its astral body, which is hidden after creation.
    layer_->addChild(thrower);
    thrower->getAstralSprite()->setVisible(true);
    Student* hurt = hurtClassmate({3.f, 2.f}, 30);
    ASSERT_NE(hurt, nullptr);
    runFrames(kFirstStrike);
    ASSERT_EQ(projectileTargets(), std::vector<engine::Node*>{hurt});

    // Sold or cleared while its throw is in the air.
    thrower->removeFromParent();
    // Both the layer and the list hold the student, so both have to let go before the throw can be
    // its last holder. The student must still be listed: erasing at the end of the list is
    // undefined.
    Student::students.erase(std::find(Student::students.begin(), Student::students.end(), thrower));
    runFrame();
    // Checked a frame later, when a release put off to the end of a frame would have happened.
    EXPECT_FALSE(freed) << "held by its throw";
    flyToTheEnd();
    EXPECT_TRUE(Tama::tamas.empty());
    // The heal is applied on landing and on behalf of the thrower, which is why the throw has to
    // keep it alive until then.
    EXPECT_GT(hurt->getHP(), 30);
    EXPECT_TRUE(freed) << "let go once the throw has landed";
}

// Declared ahead because the two types need each other: the case takes the fixture by reference,
// and the fixture has the case as its parameter type.
class OnomatopoeiaPlacement;

struct PlacementCase {
    const char* name;
    // Run before the student is seated, so the records are already in place when it is created.
    std::function<void(OnomatopoeiaPlacement&)> prepare;  // records and zombies or classmates
    const char* student;
    const char* picture;
    bool atTarget;  // else at the student
};

// The set-up functions in the cases are not members of the fixture and cannot call its protected
// helpers. These using declarations make the helpers public for them.
class OnomatopoeiaPlacement : public StudentStrikeTest, public ::testing::WithParamInterface<PlacementCase> {
  public:
    using StudentStrikeTest::healer;
    using StudentStrikeTest::hurtClassmate;
    using StudentStrikeTest::record;
    using StudentStrikeTest::thrower;
    using StudentStrikeTest::zombieAt;
};

TEST_P(OnomatopoeiaPlacement, ShowsAtTheTargetOfASingleBlowElseAtTheStudent) {
    const PlacementCase& c = GetParam();
    c.prepare(*this);
    Student* student = seatInMiddle(c.student);
    ASSERT_NE(student, nullptr);
    // Stops one frame short, so that the next call runs the strike frame alone and returns who
    // struck in it.
    runFrames(kFirstStrike - 1);
    ASSERT_EQ(runFrame(), std::vector<const Student*>{student});
    const engine::Node* target = student->getTarget();
    // The target has to be still set after the strike, since its position is needed below.
    ASSERT_NE(target, nullptr);
    const std::vector<engine::Sprite*> shown = onomatopoeias(c.picture);
    ASSERT_EQ(shown.size(), 1u);
    const engine::Vec2 point = c.atTarget ? target->getPosition() : student->getPosition();
    // Either way the picture stands 30 points above the chosen point.
    EXPECT_EQ(shown.front()->getPosition(), point + engine::Vec2(0.f, 30.f));
}

// Only a blow that lands on a single victim shows at the target. An all-around blow on two has no
// single place to point to and shows at the student, as do throws and heals even with just one
// target.
INSTANTIATE_TEST_SUITE_P(
    Strikes, OnomatopoeiaPlacement,
    ::testing::Values(
        PlacementCase{"single_blow",
                      [](OnomatopoeiaPlacement& test) {
                          test.record("umehara");
                          test.zombieAt({AttackCycleTest::kMiddleX + 100.f, AttackCycleTest::kMiddleY}, 20);
                          // A second zombie within reach, on the other side. The ordinary blow
                          // still strikes only one, so the picture stays at the target.
                          test.zombieAt({AttackCycleTest::kMiddleX - 100.f, AttackCycleTest::kMiddleY});
                      },
                      "umehara", "student_umehara_attack.png", true},
        PlacementCase{"all_around_blow_on_one",
                      [](OnomatopoeiaPlacement& test) {
                          test.record("yanki").round_attack = true;
                          // With one zombie in range, the all-around blow counts as a single one.
                          // The next case differs only in a second zombie, and that moves the
                          // picture to the student.
                          test.zombieAt({AttackCycleTest::kMiddleX + 100.f, AttackCycleTest::kMiddleY});
                      },
                      "yanki", "student_yanki_attack.png", true},
        PlacementCase{"all_around_blow_on_two",
                      [](OnomatopoeiaPlacement& test) {
                          test.record("yanki").round_attack = true;
                          test.zombieAt({AttackCycleTest::kMiddleX + 100.f, AttackCycleTest::kMiddleY}, 20);
                          test.zombieAt({AttackCycleTest::kMiddleX - 100.f, AttackCycleTest::kMiddleY});
                      },
                      "yanki", "student_yanki_attack.png", false},
        PlacementCase{"throw",
                      [](OnomatopoeiaPlacement& test) {
                          test.thrower("cute");
                          test.zombieAt({AttackCycleTest::kMiddleX + 100.f, AttackCycleTest::kMiddleY});
                      },
                      "cute", "student_cute_attack.png", false},
        PlacementCase{"heal",
                      [](OnomatopoeiaPlacement& test) {
                          test.healer("hara");
                          // The cell next to the middle one, so the classmate is close enough to
                          // be healed, and at 30 HP it needs it.
                          test.hurtClassmate({3.f, 2.f}, 30);
                      },
                      "hara", "student_hara_attack.png", false}),
    caseName<PlacementCase>);

}  // namespace
}  // namespace velmora_test
