// The teacher pacing at the front of the room, driven frame by frame as the battle drives it: never past
// its limits, standing only when there is no room to walk, and 0.3 s per animation frame.

#include "battle/teacher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "services/engine/assets/animation_cache.h"
#include "support/case_name.h"
#include "support/log_capture.h"
#include "support/sprite_assets_test.h"

namespace {

constexpr const char* kTeachersSheet = "spritemaps/TeachersSpriteMap-0001.plist";
const engine::Vec2 kFront(320, 1011);

class TeacherTest : public velmora_test::SpriteAssetsTest {
  protected:
    // The sheet has to be in the frame cache before a teacher is created from its pictures.
    void SetUp() override {
        SpriteAssetsTest::SetUp();
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kTeachersSheet));
    }

    // Returns null when the teacher could not be made, and adds nothing to the scene then. The
    // limits lie walkHalfWidth to each side of the position: 320 and 150 give 170 and 470.
    Teacher* addTeacher(float walkHalfWidth, const engine::Vec2& position = kFront) {
        Teacher* teacher = Teacher::createWithName("ishida", position, walkHalfWidth);
        if (teacher) scene_->addChild(teacher);
        return teacher;
    }

    // One battle frame: the loop (actions, animations), then the teacher's own step.
    void frame(Teacher* teacher, float dt) {
        step(1, dt);
        teacher->updateAnimation(dt);
    }

    // Built with the fixture, before any teacher, so the lines logged during creation can be
    // looked up.
    velmora_test::LogCapture log_;
};

struct LimitsCase {
    std::string name;
    long seed;
    float dt;  // a frame at the battle's speed steps 1, 2, 3 and 8
};

class TeacherLimits : public TeacherTest, public ::testing::WithParamInterface<LimitsCase> {};

// Checks the limits after every frame, because a long step could pass a limit and be back inside a
// few frames later. At 1/60 the 20000 frames are about 333 s of pacing, enough for many random
// choices.
TEST_P(TeacherLimits, WalksBothWaysButNeverPastItsLimits) {
    const LimitsCase& c = GetParam();
    srand48(c.seed);
    Teacher* teacher = addTeacher(150);
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->getLeftLimit(), 170.f);
    EXPECT_EQ(teacher->getRightLimit(), 470.f);
    float lowest = kFront.x;
    float highest = kFront.x;
    for (int i = 0; i < 20000; ++i) {
        frame(teacher, c.dt);
        const float x = teacher->getPositionX();
        ASSERT_GE(x, 170.f) << "frame " << i;
        ASSERT_LE(x, 470.f) << "frame " << i;
        ASSERT_EQ(teacher->getPositionY(), kFront.y);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    // Without these two checks a teacher that never moved would pass. It has to get below 270 and
    // above 370 at some time.
    EXPECT_LT(lowest, kFront.x - 50) << "never walked left";
    EXPECT_GT(highest, kFront.x + 50) << "never walked right";
}

INSTANTIATE_TEST_SUITE_P(Speeds, TeacherLimits,
                         ::testing::Values(LimitsCase{"normal_speed", 11, 1.f / 60},
                                           LimitsCase{"fast", 12, 2.f / 60},
                                           LimitsCase{"faster", 13, 3.f / 60},
                                           LimitsCase{"fastest_steps_overshoot_a_limit", 14, 8.f / 60},
                                           LimitsCase{"uneven_frames", 15, 0.0237f}),
                         velmora_test::caseName<LimitsCase>);

// 40 points each way is less than the 50 a walk needs, so neither direction may be chosen,
// whatever the random stream gives.
TEST_F(TeacherTest, WithLessThanFiftyPointsEachWayItOnlyStands) {
    srand48(21);
    Teacher* teacher = addTeacher(40);
    ASSERT_NE(teacher, nullptr);
    for (int i = 0; i < 5000; ++i) {
        frame(teacher, 1.f / 60);
        ASSERT_EQ(teacher->getAction(), Teacher::kStand) << "frame " << i;
        ASSERT_EQ(teacher->getPositionX(), kFront.x) << "frame " << i;
    }
}

// The choice is random, so one seed would prove little; 200 seeds each get a new teacher, placed
// on the limit before its first frame.
TEST_F(TeacherTest, AtItsLeftLimitItNeverChoosesToWalkLeft) {
    for (long seed = 1; seed <= 200; ++seed) {
        srand48(seed);
        Teacher* teacher = addTeacher(150, engine::Vec2(kFront.x, kFront.y));
        ASSERT_NE(teacher, nullptr);
        teacher->setPositionX(teacher->getLeftLimit());
        frame(teacher, 1.f / 60);
        EXPECT_NE(teacher->getAction(), Teacher::kWalkLeft) << "seed " << seed;
        // Takes this teacher out so that the scene holds one at a time.
        teacher->removeFromParent();
    }
}

TEST_F(TeacherTest, TheSameSeedPacesTheSameWay) {
    auto pace = [this](long seed) {
        // Seeded before the teacher is made, so draws during its creation belong to the repeated
        // stream as well.
        srand48(seed);
        Teacher* teacher = addTeacher(150);
        std::vector<float> xs;
        for (int i = 0; i < 3000; ++i) {
            frame(teacher, 1.f / 60);
            xs.push_back(teacher->getPositionX());
        }
        // The next call of pace must start from a scene without this teacher.
        teacher->removeFromParent();
        return xs;
    };
    // The positions are compared exactly, all 3000 of them. The second check shows that the seed
    // matters at all; a teacher that stood still would pass the first one alone.
    EXPECT_EQ(pace(5), pace(5));
    EXPECT_NE(pace(5), pace(6));
}

TEST_F(TeacherTest, CachesItsThreeAnimationsAtThreeTenthsOfASecondPerFrame) {
    ASSERT_NE(addTeacher(150), nullptr);
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // The expected picture counts for the cache keys ishida_0, ishida_1 and ishida_2.
    const size_t frames[] = {2, 4, 4};
    for (int direction = 0; direction < 3; ++direction) {
        const engine::Animation* animation = cache->getAnimation("ishida_" + std::to_string(direction));
        ASSERT_NE(animation, nullptr) << direction;
        EXPECT_EQ(animation->getFrames().size(), frames[direction]);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.3f);
    }
    EXPECT_TRUE(log_.has("Loading teacher with name: ishida"));
    // A second teacher of the same name must find the animations in the cache, which the log line
    // shows.
    ASSERT_NE(addTeacher(150), nullptr);
    EXPECT_TRUE(log_.has("Animation ishida_0 already in cache."));
}

// 0.3 s per picture at 1/60 s per frame makes 18 frames, so three changes in a row fall on 18, 36
// and 54.
TEST_F(TeacherTest, ShowsEachFrameOfItsAnimationForEighteenFrames) {
    srand48(3);
    Teacher* teacher = addTeacher(150);
    ASSERT_NE(teacher, nullptr);
    // The frames, counted from the frame that chose the current walk or stand, at which the picture
    // changes after its first one; kept for the first choice that lasts long enough for three.
    std::vector<int> changes;
    int action = 0;
    int chosenAt = 0;
    engine::SpriteFrame* shown = nullptr;
    for (int i = 0; i < 2000 && changes.size() < 3; ++i) {
        frame(teacher, 1.f / 60);
        // A new action starts the count again and drops the changes seen so far. A walk or stand
        // that ends before its 54th frame therefore leaves nothing behind, and the loop goes on to
        // the next one.
        if (teacher->getAction() != action) {
            action = teacher->getAction();
            chosenAt = i;
            changes.clear();
            shown = nullptr;
            continue;
        }
        if (teacher->getSpriteFrame() == shown) continue;
        // The first picture after a choice is only remembered, since shown is still null; each
        // later picture is recorded with its distance from the choice.
        if (shown) changes.push_back(i - chosenAt);
        shown = teacher->getSpriteFrame();
    }
    EXPECT_EQ(changes, (std::vector<int>{18, 36, 54}));
}

TEST_F(TeacherTest, AnUnknownTeacherIsNotMade) {
    EXPECT_EQ(Teacher::createWithName("nobody", kFront, 150), nullptr);
}

}  // namespace
