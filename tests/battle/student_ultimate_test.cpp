// The students' ultimates, driven frame by frame as the battle drives them: the zombies move, the
// student's attack routine runs the ultimate (updateUltimate) and the frame loop runs the actions.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/gravity_vortex.h"
#include "battle/projectiles.h"
#include "battle/student.h"
#include "battle/zonbie.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/scene/label.h"
#include "support/case_name.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// More than the ultimates' hits wear down: a hundred times the attacks' tough kinds.
constexpr int kUltimateProofHP = 100000000;
// The seat in grid cells; kSeatCentre is the same cell in points, so distances to zombies can be
// written as plain offsets from it.
const engine::Vec2 kSeat(2.f, 2.f);
const engine::Vec2 kSeatCentre = battle_grid::cellCentre(2.f, 2.f);
// Within every fighter's range (150) and out of every reach, the suibu ring's 300 points included.
const engine::Vec2 kNear = kSeatCentre + engine::Vec2(100.f, 0.f);
// Straight up by 320 points, 20 more than the widest ring, so a strike on a zombie here can only
// come from an ultimate that ignores distance.
const engine::Vec2 kFar = kSeatCentre + engine::Vec2(0.f, 320.f);

// Fixture shared by all the ultimate tests. A test seats students and spawns zombies, calls
// useUltimate, then drives battleFrame; the frame count and the answers of updateUltimate gather
// in the two members at the end.
class UltimateTest : public BattleUnitsTest {
  protected:
    // The base set-up runs first, then the records and kinds are filled in, so that a test body
    // can seat and spawn by name at once.
    void SetUp() override {
        BattleUnitsTest::SetUp();
        for (const char* name : {"miriota", "suibu", "tsundere"}) {
            GameControl::student_parameters[name] = fighter(name);
        }
        // Tests spawn zombies by these two names. Two kinds are needed where one zombie must
        // differ from the other, in immunity or as a student's weakness.
        writeKinds({standing("normal"), standing("kendo")});
        listenToSounds();
    }

    // A kind that stands where it is put and takes a long time to fall.
    static KindSpec standing(const std::string& name) { return kindOf(name, Gait::Stands, kUltimateProofHP); }

    // One battle frame for the zombies and `student`; what updateUltimate answered is kept while the
    // ultimate runs.
    void battleFrame(Student* student) {
        // A copy that holds references: a zombie that leaves the battle's list while it moves
        // neither upsets this loop nor dies under it.
        const std::vector<engine::RefPtr<Zonbie>> zombies(Zonbie::zonbies.begin(), Zonbie::zonbies.end());
        for (Zonbie* zombie : zombies) zombie->move(kFrame, 0.f);
        // The state is asked twice. The first check keeps updateUltimate from being called on a
        // finished ultimate, the second leaves out the answer of the frame that ends it. An
        // ultimate that ends on its first frame therefore leaves ordinaryMeanwhile empty.
        if (student->isUltimateActive()) {
            const bool ordinary = student->updateUltimate(kFrame);
            if (student->isUltimateActive()) ordinaryMeanwhile.insert(ordinary);
        }
        // The actions run after the ultimate's update, and the count goes up last, so the first
        // frame is number 1 and whoever looks after battleFrame sees the number of the frame just
        // played.
        step();
        ++frames;
    }

    // Frames until the ultimate is over (at most `limit`); the frames it took.
    int runUltimate(Student* student, int limit = 60 * 30) {
        while (student->isUltimateActive() && frames < limit) battleFrame(student);
        // This is the fixture's running total, not the frames of this call alone: after 30 frames
        // driven by hand, a further 54 give 84. The limit is measured against the same total.
        return frames;
    }

    // Battle frames played since the test began, at 60 to the second; nothing sets it back.
    int frames = 0;
    // The distinct answers of updateUltimate. One element means that the answer stayed the same
    // throughout; a change half-way would leave both true and false here and fail a comparison
    // with a single value.
    std::set<bool> ordinaryMeanwhile;
};

// Counts, frame by frame, the frames in which each zombie lost HP: one strike each, as every strike of
// these tests lands on its zombie alone.
struct StrikeCounter {
    // These four run in parallel: index i is the same zombie in each. The pointers are not owned,
    // so the zombies must outlive the counter. It also has to stay declared first, as the
    // constructor sizes the others from it.
    std::vector<Zonbie*> zombies;
    std::vector<int> lastHP;
    std::vector<int> strikes;
    // The frame number handed to look at the first loss of HP, or -1 while the zombie is unhurt.
    std::vector<int> firstStrikeFrame;

    // The sizes are read from the member, not from the parameter, which has been moved from by
    // then. The present HP is the starting mark, so build the counter before the ultimate starts.
    explicit StrikeCounter(std::vector<Zonbie*> watched)
        : zombies(std::move(watched)), strikes(zombies.size(), 0), firstStrikeFrame(zombies.size(), -1) {
        for (const Zonbie* zombie : zombies) lastHP.push_back(zombie->getHP());
    }
    // Call it once after each frame. Two hits between two calls count as one strike, and a skipped
    // frame would give firstStrikeFrame too late a number.
    void look(int frame) {
        for (size_t i = 0; i < zombies.size(); ++i) {
            if (zombies[i]->getHP() < lastHP[i]) {
                ++strikes[i];
                if (firstStrikeFrame[i] < 0) firstStrikeFrame[i] = frame;
            }
            // Updated even without a loss, so each call compares with the call before it and not
            // with the start.
            lastHP[i] = zombies[i]->getHP();
        }
    }
};

struct UltimateCase {
    const char* name;
    const char* key;
    const char* line;   // logged when it starts ("" for none)
    const char* sound;  // "" for none
    // At 60 frames a second: 420 is 7 s, 1200 is 20 s.
    int frames;         // until the ultimate state ends
    // What updateUltimate must answer on each frame that leaves the ultimate running; it isn't
    // compared when the state lasts a single frame.
    bool ordinaryMeanwhile;
    // For suibu, 3 s hold 11 ticks. At the first two the ring's radius is about 71 and 92 points,
    // short of the zombie at 100, which leaves 9 strikes.
    int strikesNear;
    int strikesFar;
};

class UltimateTable : public UltimateTest, public ::testing::WithParamInterface<UltimateCase> {};

// Runs one ultimate alone against a near and a far zombie, checking the log and sound at its
// start, the frame on which its state ends, and the strikes over the whole run.
TEST_P(UltimateTable, LastsItsTimeAndStrikesWhatItReaches) {
    const UltimateCase& c = GetParam();
    Student* student = seat(c.key, kSeat);
    Zonbie* near = spawnAt("normal", kNear);
    Zonbie* far = spawnAt("normal", kFar);
    ASSERT_NE(student, nullptr);
    ASSERT_NE(far, nullptr);
    StrikeCounter counter({near, far});

    student->useUltimate();
    EXPECT_TRUE(log_.has(std::string("Using ultimate from ") + c.key));
    // Looks at the first character, so an empty text skips the check; the pointer itself is not
    // null in any row.
    if (*c.line) {
        EXPECT_TRUE(log_.has(c.line));
    }
    if (*c.sound) {
        EXPECT_EQ(heard(), std::vector<std::string>{c.sound});
        EXPECT_TRUE(log_.has(std::string("Playing ulti sound with name: ") + c.sound));
    } else {
        // A row without a sound demands silence at the start, both from the audio and in the log.
        EXPECT_TRUE(heard_.empty());
        EXPECT_FALSE(log_.contains("Playing ulti sound"));
    }

    // A fixed 1500 frames, past the longest state of 1200 and not stopped at its end: the
    // protagonist's strike lands after its state is over, and a late tick of a timed skill would
    // be counted as well.
    while (frames < 60 * 25) {
        const bool wasActive = student->isUltimateActive();
        battleFrame(student);
        counter.look(frames);
        // True on the one frame in which the state goes from running to over, so the end is
        // checked at its exact frame.
        if (wasActive && !student->isUltimateActive()) {
            EXPECT_EQ(frames, c.frames) << "the ultimate state ends";
            EXPECT_TRUE(log_.has(std::string(c.key) + " ulti has finished."));
        }
    }
    // Without this, an ultimate that never ended would skip the checks inside the loop unnoticed.
    EXPECT_FALSE(student->isUltimateActive());
    if (c.frames > 1) {
        EXPECT_EQ(ordinaryMeanwhile, std::set<bool>{c.ordinaryMeanwhile});
    }
    EXPECT_EQ(counter.strikes[0], c.strikesNear);
    EXPECT_EQ(counter.strikes[1], c.strikesFar);
}

// The timed skills tick every 0.25 s (15 frames) and end on the frame their time is used up, before that
// frame's tick: 7 s hold 27 ticks (0.25 s to 6.75 s), 10 s 39. The suibu ring reaches the near zombie
// (100 points) from its 0.75 s tick on. The protagonist's state ends on its first frame; its strike
// comes at 1.2 s and reaches everyone.
INSTANTIATE_TEST_SUITE_P(
    Keys, UltimateTable,
    ::testing::Values(
        UltimateCase{"shujinkou", "shujinkou", "Shujinkou Ultimate", "", 1, true, 1, 1},
        UltimateCase{"umehara", "umehara", "Umehara Ultimate", "skill_umehara.mp3", 420, false, 27, 0},
        UltimateCase{"tennis", "tennis", "Tennis Ultimate", "skill_activate.mp3", 420, true, 0, 0},
        UltimateCase{"hara_alone", "hara", "Hara Ultimate", "skill_hara.mp3", 66, false, 0, 0},
        UltimateCase{"yanki", "yanki", "Yanki Ultimate.", "skill_yanki.mp3", 60, true, 0, 0},
        UltimateCase{"cute", "cute", "Cute Ultimate", "skill_cute.mp3", 420, false, 27, 0},
        UltimateCase{"miriota", "miriota", "Miriota Ultimate", "skill_activate.mp3", 1200, true, 0, 0},
        UltimateCase{"tsundere", "tsundere", "", "skill_tsundere.mp3", 600, false, 39, 0},
        UltimateCase{"suibu", "suibu", "Suibu Ultimate", "skill_suibu.mp3", 180, false, 9, 0}),
    caseName<UltimateCase>);

// Starts from HP 0 to show that useUltimate revives the student, puts its standing picture back
// and shields it: the 50 damage would otherwise be far more than its single HP.
TEST_F(UltimateTest, AFaintedStudentComesBackWithOneHP) {
    Student* student = seat("tennis", kSeat);
    ASSERT_NE(student, nullptr);
    student->setHP(0, false);
    ASSERT_TRUE(student->isFainted());
    student->useUltimate();
    EXPECT_EQ(student->getHP(), 1);
    EXPECT_FALSE(student->isFainted());
    EXPECT_EQ(student->getAstralSprite()->getSpriteFrame(), frame("Students/tennis/0_0_0_0.png"));
    student->addDamage(50);
    EXPECT_EQ(student->getHP(), 1) << "no hits are taken during the ultimate";
}

struct DebuffCase {
    const char* name;
    const char* key;
    const char* immunity;  // the kinds file's element the zombie has set
    // A pointer to the getter of the debuff's remaining seconds, so one test body serves both
    // blindness and stun.
    float (Zonbie::*remaining)() const;
};

class UltimateDebuff : public UltimateTest, public ::testing::WithParamInterface<DebuffCase> {};

// Holds an ordinary zombie and one immune to the debuff side by side in range, with a third out of
// range as the control.
TEST_P(UltimateDebuff, KeepsEveryZombieInRangeUnderItWhateverItsImmunity) {
    const DebuffCase& c = GetParam();
    // The kendo kind is edited as text: its element goes from 0 to 1. If the element were not
    // found, replace would throw std::out_of_range and the test would fail instead of running
    // without an immune zombie.
    std::string immune = kindXml(standing("kendo"));
    const std::string flag = std::string("<") + c.immunity + ">0<";
    immune.replace(immune.find(flag), flag.size(), std::string("<") + c.immunity + ">1<");
    // Takes the place of the kinds written by SetUp, so it comes before the zombies are spawned.
    writeKindsFile("<zombies>" + kindXml(standing("normal")) + immune + "</zombies>");
    Student* student = seat(c.key, kSeat);
    Zonbie* plain = spawnAt("normal", kNear);
    // Set 20 points higher than the plain one, about 102 points from the student and still in
    // range.
    Zonbie* resistant = spawnAt("kendo", kNear + engine::Vec2(0.f, 20.f));
    Zonbie* far = spawnAt("normal", kFar);
    ASSERT_NE(student, nullptr);
    ASSERT_NE(resistant, nullptr);
    ASSERT_NE(far, nullptr);

    student->useUltimate();
    for (int i = 0; i < 15; ++i) battleFrame(student);  // the first tick
    // Checked after each frame that leaves the ultimate running, not just on ticks, so a debuff
    // shorter than the 15 frames between two ticks would show as a gap.
    while (student->isUltimateActive()) {
        for (Zonbie* zombie : {plain, resistant}) {
            ASSERT_GT((zombie->*c.remaining)(), 0.f) << "at frame " << frames;
        }
        EXPECT_LE((far->*c.remaining)(), 0.f);
        battleFrame(student);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UltimateDebuff,
    ::testing::Values(DebuffCase{"cute_blinds", "cute", "is_blind_immune", &Zonbie::getBlindTime},
                      DebuffCase{"tsundere_stuns", "tsundere", "is_stun_immune", &Zonbie::getStunTime}),
    caseName<DebuffCase>);

struct SkillPictureCase {
    const char* name;
    const char* key;
    float scale;
    // The turn after 60 frames, which for these cases is also the speed in degrees per second; 0
    // for a picture that does not turn.
    float degreesAfterASecond;
};

class UltimateSkillPicture : public UltimateTest, public ::testing::WithParamInterface<SkillPictureCase> {};

TEST_P(UltimateSkillPicture, PlaysTheSkillAnimationOverTheStudentAtItsScaleAndTurn) {
    const SkillPictureCase& c = GetParam();
    Student* student = seat(c.key, kSeat);
    ASSERT_NE(student, nullptr);
    student->useUltimate();
    engine::Sprite* skill = student->getSkillSprite();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getParent(), student);
    // The same order as the student's own picture, whereas the aura checked further down sits one
    // below it.
    EXPECT_EQ(skill->getLocalZOrder(), student->getAstralSprite()->getLocalZOrder());
    EXPECT_EQ(skill->getSpriteFrame(), frame(std::string("Others/effects/") + c.key + "_skill_000.png"));
    EXPECT_FLOAT_EQ(skill->getScale(), c.scale);
    for (int i = 0; i < 60; ++i) battleFrame(student);
    // Near and not equal, as the angle is built up over 60 small float steps.
    EXPECT_NEAR(skill->getRotation(), c.degreesAfterASecond, 1e-3f);
    EXPECT_NE(skill->getSpriteFrame(), frame(std::string("Others/effects/") + c.key + "_skill_000.png"))
        << "the animation runs";
}

// The suibu ring's scale is its diameter (100 points at first) over the picture's width (160).
INSTANTIATE_TEST_SUITE_P(Keys, UltimateSkillPicture,
                         ::testing::Values(SkillPictureCase{"umehara", "umehara", 1.f, 0.f},
                                           SkillPictureCase{"cute", "cute", 1.5f, 150.f},
                                           SkillPictureCase{"tsundere", "tsundere", 1.5f, 0.f},
                                           SkillPictureCase{"suibu", "suibu", 100.f / 160.f, 225.f}),
                         caseName<SkillPictureCase>);

// The radius grows by 250 points in 3 s, about 83.3 a second. It passes 170 at 1.44 s and 180 at
// 1.56 s, so the two zombies, 10 points apart, are first struck at different ticks: 1.5 s (frame
// 90) and 1.75 s (frame 105).
TEST_F(UltimateTest, SuibusRingGrowsFromFiftyToThreeHundredPointsAndStrikesWhatIsInside) {
    Student* student = seat("suibu", kSeat);
    Zonbie* inside = spawnAt("normal", kSeatCentre + engine::Vec2(0.f, 170.f));
    Zonbie* outside = spawnAt("normal", kSeatCentre + engine::Vec2(0.f, 180.f));
    ASSERT_NE(student, nullptr);
    ASSERT_NE(outside, nullptr);
    StrikeCounter counter({inside, outside});
    student->useUltimate();
    EXPECT_FLOAT_EQ(student->getSkillRadius(), 50.f);
    for (int i = 0; i < 90; ++i) {
        battleFrame(student);
        counter.look(frames);
    }
    EXPECT_NEAR(student->getSkillRadius(), 175.f, 1e-3f) << "half-way through its 3 s";
    // Diameter over picture width again: 350 / 160 = 2.1875.
    EXPECT_NEAR(student->getSkillSprite()->getScale(), 2.f * 175.f / 160.f, 1e-4f);
    EXPECT_EQ(counter.firstStrikeFrame[0], 90) << "the 1.5 s tick is the first with the zombie inside";
    EXPECT_EQ(counter.strikes[1], 0);
    while (frames < 105) {
        battleFrame(student);
        counter.look(frames);
    }
    EXPECT_EQ(counter.firstStrikeFrame[1], 105) << "reached at 1.56 s, struck at the next tick";
}

TEST_F(UltimateTest, SuibusRingWithoutItsPicturesKeepsAFiniteScaleAndStillGrows) {
    // Removed before the ultimate makes its sprite. With no picture the width is 0, and a diameter
    // divided by it would not be finite.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("Others/effects/suibu_skill_000.png");
    Student* student = seat("suibu", kSeat);
    ASSERT_NE(student, nullptr);
    student->useUltimate();
    ASSERT_NE(student->getSkillSprite(), nullptr);
    EXPECT_FLOAT_EQ(student->getSkillSprite()->getScale(), 1.f) << "a ring of no width keeps its scale";
    for (int i = 0; i < 90; ++i) battleFrame(student);
    EXPECT_FLOAT_EQ(student->getSkillSprite()->getScale(), 1.f);
    // The radius that decides who is struck grows on its own, whatever the picture does.
    EXPECT_NEAR(student->getSkillRadius(), 175.f, 1e-3f);
}

// Looks at the bar and the aura half-way through, then counts the student's children to see that
// nothing stays behind.
TEST_F(UltimateTest, TheYellowBarAndTheSkillAuraShowWhileItRunsAndGoWhenItEnds) {
    Student* student = seat("umehara", kSeat);
    ASSERT_NE(student, nullptr);
    student->useUltimate();
    EXPECT_EQ(student->getUltimateBarFront(), nullptr) << "drawn by the first frame";
    for (int i = 0; i < 210; ++i) battleFrame(student);  // 3.5 s of 7

    const engine::DrawNode* bar = student->getUltimateBarFront();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 23);
    // 22.5 is half of the bar's full 45 points, which centres it over the student.
    EXPECT_EQ(bar->getPosition(), engine::Vec2(-22.5f, 60.f));
    // Stops here if nothing was drawn, since front() on an empty vector is undefined.
    ASSERT_FALSE(bar->getTriangles().colors.empty());
    EXPECT_EQ(bar->getTriangles().colors.front(), engine::Color4F(1.f, 1.f, 0.f, 1.f));
    std::vector<const engine::DrawNode*> backs;
    // The grey line has no getter in use here, so it is found among the children by its type and
    // its order, one below the yellow one.
    for (engine::Node* child : student->getChildren()) {
        const auto* line = dynamic_cast<const engine::DrawNode*>(child);
        if (line && line->getLocalZOrder() == 22) backs.push_back(line);
    }
    ASSERT_EQ(backs.size(), 1u);
    EXPECT_EQ(backs.front()->getPosition(), bar->getPosition());
    EXPECT_EQ(backs.front()->getTriangles().colors.front(), engine::Color4F(0.5f, 0.5f, 0.5f, 1.f));
    // The round caps are polygons, so the lines are measured against each other: half of 45 is left.
    EXPECT_NEAR(barLength(backs.front(), 3.f) - barLength(bar, 3.f), 22.5f, 1e-3f);

    engine::Sprite* aura = student->getSkillAuraSprite();
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->getParent(), student);
    EXPECT_EQ(aura->getLocalZOrder(), student->getAstralSprite()->getLocalZOrder() - 1);
    EXPECT_EQ(aura->getPosition(), student->getAstralSprite()->getPosition());
    EXPECT_EQ(aura->getAnchorPoint(), student->getAstralSprite()->getAnchorPoint());
    EXPECT_NE(aura->getSpriteFrame(), nullptr);

    // Taken while everything is still showing, to be compared once the ultimate has ended.
    const size_t children = student->getChildrenCount();
    runUltimate(student);
    EXPECT_EQ(student->getUltimateBarFront(), nullptr);
    EXPECT_EQ(student->getSkillAuraSprite(), nullptr);
    EXPECT_EQ(student->getSkillSprite(), nullptr);
    EXPECT_EQ(student->getChildrenCount(), children - 4) << "the bar's two lines, the aura and the skill";
}

// Sells half a second into a 7 s ultimate, once all the pictures are known to be up, and expects
// them gone without another frame being played.
TEST_F(UltimateTest, SellingDuringTheUltimateEndsItAtOnceAndTakesItsPicturesAway) {
    Student* student = seat("cute", kSeat);
    ASSERT_NE(student, nullptr);
    student->useUltimate();
    for (int i = 0; i < 30; ++i) battleFrame(student);
    ASSERT_NE(student->getUltimateBarFront(), nullptr);
    ASSERT_NE(student->getSkillSprite(), nullptr);
    ASSERT_NE(student->getSkillAuraSprite(), nullptr);

    student->sell();
    EXPECT_FALSE(student->isUltimateActive());
    EXPECT_TRUE(log_.has("cute ulti has finished."));
    EXPECT_EQ(student->getUltimateBarFront(), nullptr);
    EXPECT_EQ(student->getSkillSprite(), nullptr);
    EXPECT_EQ(student->getSkillAuraSprite(), nullptr);
    for (engine::Node* child : student->getChildren()) {
        EXPECT_EQ(dynamic_cast<engine::DrawNode*>(child), nullptr) << "no bar is left";
    }
}

// Follows the protagonist's blast for 2.5 s: 25 explosions from 0.8 s on, 0.04 s apart, and in
// their midst, at 1.2 s, one strike on everyone.
TEST_F(UltimateTest, ShujinkouBlowsUpTheRoomAndThenStrikesEveryZombieForNineHundredThousandOdd) {
    // An attack without a name knows no weaknesses: the protagonist's own would halve this one.
    GameControl::student_parameters["shujinkou"].weak = {"kendo"};
    Student* student = seat("shujinkou", kSeat);
    Zonbie* near = spawnAt("kendo", kNear);
    Zonbie* far = spawnAt("normal", kFar);
    ASSERT_NE(student, nullptr);
    ASSERT_NE(far, nullptr);
    const int nearHP = near->getHP();
    const int farHP = far->getHP();
    student->useUltimate();

    // Holds references on purpose. A finished explosion that was freed could give its address to a
    // new one, which would then pass for already seen and go uncounted.
    std::set<engine::RefPtr<engine::Node>> seen;
    std::vector<int> explosionFrames;
    std::vector<int> explosionSoundFrames;
    int strikeFrame = -1;
    size_t heardBefore = 0;
    while (frames < 150) {
        battleFrame(student);
        for (engine::Sprite* child : spritesShowing(layer_, "Others/effects/explosion_000.png")) {
            // An explosion may show its first picture for more than one frame; only its first
            // sighting counts.
            if (!seen.insert(child).second) continue;
            explosionFrames.push_back(frames);
            EXPECT_EQ(child->getLocalZOrder(), 955);
            EXPECT_FLOAT_EQ(child->getScale(), 1.f) << "full size";
            EXPECT_GE(child->getPositionX(), 50.f);
            EXPECT_LT(child->getPositionX(), 590.f);
            EXPECT_GE(child->getPositionY(), 300.f);
            EXPECT_LT(child->getPositionY(), 936.f);
        }
        // Goes on from where the last frame stopped, so each sound is booked to the frame in which
        // it was first heard.
        for (; heardBefore < heard_.size(); ++heardBefore) {
            EXPECT_EQ(heard_[heardBefore].effectName(), "explosion.mp3");
            explosionSoundFrames.push_back(frames);
        }
        engine::AudioEngine::getInstance().stopAll();  // the effect profile has room for ten at a time
        // Entered once, on the first frame in which the near zombie lost HP. The far one must have
        // lost its share by that same frame.
        if (strikeFrame < 0 && near->getHP() < nearHP) {
            strikeFrame = frames;
            EXPECT_LE(far->getHP(), farHP - 999999) << "everyone at once";
            EXPECT_GE(nearHP - near->getHP(), 999999);
            EXPECT_FALSE(student->isUltimateActive());
        }
        if (frames == 1) {
            EXPECT_FALSE(student->isUltimateActive()) << "no duration: the state ends at once";
        }
    }
    ASSERT_EQ(explosionFrames.size(), 25u);
    // Step 0 is due at 0.8 s and step 24 at 1.76 s, well inside the 150 frames. The tolerance is
    // one frame, as a step can only run on a whole frame.
    for (size_t i = 0; i < explosionFrames.size(); ++i) {
        EXPECT_NEAR(explosionFrames[i] / 60.0, 0.8 + 0.04 * static_cast<double>(i), 1.0 / 60.0)
            << "step " << i;
    }
    ASSERT_EQ(explosionSoundFrames.size(), 12u) << "the odd steps";
    for (size_t i = 0; i < explosionSoundFrames.size(); ++i) {
        // Sound i belongs to step 2i + 1: the first to step 1, the twelfth to step 23.
        EXPECT_EQ(explosionSoundFrames[i], explosionFrames[2 * i + 1]);
    }
    EXPECT_EQ(strikeFrame, 72) << "1.2 s";
}

// The whirl is a node of its own on the layer, not a child of the student, and yanki's state lasts
// just 1 s while updateUltimate goes on answering true.
TEST_F(UltimateTest, YankiLeavesAGrowingWhirlWhereItStandsAndFightsOnMeanwhile) {
    Student* student = seat("yanki", kSeat);
    Zonbie* inside = spawnAt("normal", kSeatCentre + engine::Vec2(30.f, 0.f));
    ASSERT_NE(student, nullptr);
    ASSERT_NE(inside, nullptr);
    const int insideHP = inside->getHP();
    student->useUltimate();
    ASSERT_EQ(GravityVortex::GravityVortices.size(), 1u);
    GravityVortex* whirl = GravityVortex::GravityVortices.front();
    EXPECT_EQ(whirl->getParent(), layer_);
    EXPECT_EQ(whirl->getPosition(), student->getPosition());
    while (student->isUltimateActive()) {
        battleFrame(student);
        // The whirl is driven separately from the student's ultimate, so this test has to advance
        // it beside each battle frame.
        advanceProjectiles(kFrame);
    }
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(ordinaryMeanwhile, std::set<bool>{true});
    EXPECT_LT(inside->getHP(), insideHP) << "the whirl carries yanki's attack";
    EXPECT_GT(whirl->getRadius(), 100.f);
}

struct Patient {
    const char* key;
    engine::Vec2 cell;
    int hp;  // before the round; 0 faints it
};

TEST_F(UltimateTest, HaraHealsEveryoneNearestFirstOneEveryTenthAfterASecond) {
    // Hara on (1, 4); the others by squared distance in cells 1, 2, 4, 5, 8, 9; the empty seat is nearest
    // and nakamura furthest, and neither is healed.
    Student* hara = seat("hara", {1.f, 4.f});
    ASSERT_NE(hara, nullptr);
    hara->setHP(40, false);
    // Seated out of distance order, with tsundere, the furthest of the six, first. The healing
    // order below can then not come from the order of the list.
    const Patient patients[] = {{"tsundere", {4.f, 4.f}, 10}, {"umehara", {2.f, 4.f}, 30},
                                {"cute", {3.f, 3.f}, 50},     {"tennis", {2.f, 3.f}, 0},
                                {"yanki", {3.f, 2.f}, 20},    {"suibu", {3.f, 4.f}, 60}};
    std::vector<Student*> others;
    for (const Patient& patient : patients) {
        Student* student = seat(patient.key, patient.cell);
        ASSERT_NE(student, nullptr);
        student->setHP(patient.hp, false);
        others.push_back(student);
    }
    Student* nakamura = seat("nakamura", {0.f, 0.f});
    Student* empty = seat("generic", {1.f, 3.f});
    ASSERT_NE(empty, nullptr);
    nakamura->setHP(3, false);

    hara->useUltimate();
    // Who got HP back in which frame, in the order of the battle's list within a frame.
    std::vector<std::pair<std::string, int>> healed;
    std::vector<int> last;
    // HP by position in the battle's list, which holds here because nobody joins or leaves it
    // during the round. Six of the students start below 100, so each heal shows up as a rise.
    for (const Student* student : Student::students) last.push_back(student->getHP());
    while (hara->isUltimateActive()) {
        battleFrame(hara);
        for (size_t i = 0; i < Student::students.size(); ++i) {
            const Student* student = Student::students[i];
            if (student->getHP() > last[i]) healed.emplace_back(student->getName(), frames);
            last[i] = student->getHP();
        }
    }
    // One second of waiting plus 0.1 s for each heal: 60 + 7 * 6 = 102. The last heal comes at
    // frame 96, and the state ends one interval later.
    EXPECT_EQ(frames, 102) << "1.7 s: seven heals";
    // Hara is at distance 0 and so comes first; yanki, at squared distance 8, comes just before
    // tsundere at 9.
    EXPECT_EQ(healed, (std::vector<std::pair<std::string, int>>{{"hara", 60},
                                                                {"umehara", 66},
                                                                {"tennis", 72},
                                                                {"suibu", 78},
                                                                {"cute", 84},
                                                                {"yanki", 90},
                                                                {"tsundere", 96}}));
    for (const Student* student : others) EXPECT_EQ(student->getHP(), 100) << student->getName();
    // Index 3 is tennis, seated with 0 HP.
    EXPECT_FALSE(others[3]->isFainted()) << "the fainted one is back";
    EXPECT_EQ(nakamura->getHP(), 3);
    EXPECT_EQ(ordinaryMeanwhile, std::set<bool>{false});
}

// Two of the three patients go after the heals are scheduled and before any is due, one by being
// sold and one by leaving the battle altogether.
TEST_F(UltimateTest, HarasRoundSkipsASeatEmptiedMeanwhileAndHealsOneTakenAwayWithoutHarm) {
    Student* hara = seat("hara", {1.f, 4.f});
    Student* sold = seat("umehara", {2.f, 4.f});
    Student* cleared = seat("tennis", {2.f, 3.f});
    Student* waiting = seat("cute", {3.f, 4.f});
    ASSERT_NE(waiting, nullptr);
    for (Student* student : {sold, cleared, waiting}) student->setHP(10, false);
    hara->useUltimate();
    // Half a second, with the first heal due at frame 60.
    for (int i = 0; i < 30; ++i) battleFrame(hara);

    sold->sell();
    // The battle lets go of a student it clears; only the scheduled heal still holds it.
    cleared->removeFromParent();
    // The pointer is still needed to find the entry; after this line the test does not touch it
    // again.
    Student::students.erase(std::find(Student::students.begin(), Student::students.end(), cleared));
    runUltimate(hara);
    // The length was settled at the start by hara and three patients, 60 + 4 * 6 = 84, and losing
    // two of them does not shorten it.
    EXPECT_EQ(frames, 84) << "four heals were scheduled: 1.4 s";
    EXPECT_EQ(sold->getHP(), 0) << "an empty seat is not healed";
    // Selling leaves the seat in place under this name, the one the round passes over.
    EXPECT_EQ(sold->getName(), "generic");
    // The patient after the two gaps still gets its heal.
    EXPECT_EQ(waiting->getHP(), 100);
}

}  // namespace
}  // namespace velmora_test
