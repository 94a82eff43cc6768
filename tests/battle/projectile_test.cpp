// What flies in a classroom battle: homing projectiles, the bouncing skill ball and the growing whirl,
// advanced frame by frame as the running battle does.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/bouncing_tama.h"
#include "battle/gravity_vortex.h"
#include "battle/projectiles.h"
#include "battle/tama.h"
#include "unit_fixture.h"

namespace velmora_test {
namespace {

// The targets of an area attack, recorded: which node was struck in which frame.
struct StrikeLog {
    // The RefPtr holds a reference to each candidate, so a node taken off the layer in mid-test
    // can still be visited and compared.
    std::vector<engine::RefPtr<engine::Node>> candidates;
    // A candidate kept on top of another node (a ball) whenever the candidates are visited.
    engine::Node* rider = nullptr;
    // Must be set whenever rider is set, since the visit reads its position without a check.
    engine::Node* ridden = nullptr;
    // Entries are appended as strikes come in, so framesFor returns its frames in ascending order.
    // The node pointers are compared and not followed.
    std::vector<std::pair<const engine::Node*, int>> strikes;
    // Counted up by fly before the projectiles move, so a strike in the first frame is recorded as
    // frame 1, not 0.
    int frame = 0;

    int countFor(const engine::Node* node) const {
        int count = 0;
        for (const auto& strike : strikes) count += strike.first == node ? 1 : 0;
        return count;
    }
    std::vector<int> framesFor(const engine::Node* node) const {
        std::vector<int> frames;
        for (const auto& strike : strikes) {
            if (strike.first == node) frames.push_back(strike.second);
        }
        return frames;
    }
};

// Stands in for the battle's real targets, so that a test decides what can be struck and reads
// back when it was. It holds the log by reference: the log must outlive the ball or whirl that
// owns this object. The const methods can still write to the log, because constness does not reach
// through the reference.
class RecordedStrikes : public StrikeTargets {
  public:
    explicit RecordedStrikes(StrikeLog& log) : log_(log) {}
    void forEachCandidate(const std::function<void(engine::Node*)>& visit) const override {
        // The rider is moved during the visit itself, so it stands exactly where the ridden node
        // is at that moment, whatever distance that node covers in a frame.
        if (log_.rider) log_.rider->setPosition(log_.ridden->getPosition());
        // Walking by index and rereading the size keeps the loop valid even if a visit adds a
        // candidate and the vector reallocates.
        for (size_t i = 0; i < log_.candidates.size(); ++i) visit(log_.candidates[i].get());
    }
    void strike(engine::Node* node) const override { log_.strikes.emplace_back(node, log_.frame); }

  private:
    StrikeLog& log_;
};

class ProjectileTest : public BattleUnitsTest {
  protected:
    // A plain node in the battle layer at `position` (a thrower, or something to be struck).
    engine::Node* nodeAt(const engine::Vec2& position) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        layer_->addChild(node);
        return node;
    }
    engine::Node* candidateAt(const engine::Vec2& position) {
        engine::Node* node = nodeAt(position);
        strikeLog_.candidates.push_back(node);
        return node;
    }
    // Every call makes a new object for its ball or whirl to own, but they share the one
    // strikeLog_ of the fixture.
    std::unique_ptr<StrikeTargets> recorded() { return std::make_unique<RecordedStrikes>(strikeLog_); }

    // Frames of the battle: every projectile, ball and whirl moves once per frame.
    void fly(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // The count goes up first, so strikes made inside advanceProjectiles carry the number
            // of the frame being played.
            ++strikeLog_.frame;
            advanceProjectiles(dt);
        }
    }

    // GoogleTest builds a new fixture for each test, so the frame count starts at 0 and the lists
    // start empty every time.
    StrikeLog strikeLog_;
};

// --- homing projectiles ---

TEST_F(ProjectileTest, AHomingProjectileFollowsItsTargetAndStrikesOnceOnArrival) {
    engine::Node* target = nodeAt({300.f, 500.f});
    int hits = 0;
    Tama* projectile = Tama::create(layer_, target, {100.f, 500.f}, "cute_0.png", 10.f,
                                    [&hits](engine::Node*) -> engine::Node* {
                                        // Returning null ends the flight after this hit; returning
                                        // a node would send the projectile on to it.
                                        ++hits;
                                        return nullptr;
                                    });
    ASSERT_NE(projectile, nullptr);
    EXPECT_EQ(projectile->getParent(), layer_);
    EXPECT_EQ(projectile->getLocalZOrder(), 1136) << "drawn above every unit";
    ASSERT_EQ(Tama::tamas.size(), 1u);

    // Five frames at 10 points take x from 100 to 150, with y staying at 500.
    fly(5);  // 10 points a frame, straight at the target
    EXPECT_FLOAT_EQ(projectile->getPositionX(), 150.f);
    // The target steps aside: the projectile turns toward where it is now.
    target->setPosition({150.f, 600.f});
    // The target is now straight above, so the whole step goes into y: 500 becomes 510 and x stays
    // at 150.
    fly(1);
    EXPECT_FLOAT_EQ(projectile->getPositionX(), 150.f);
    EXPECT_FLOAT_EQ(projectile->getPositionY(), 510.f);

    // Eight more steps bring y from 510 to 590, still 10 points short of the target at 600, so no
    // hit may have come yet.
    fly(8);
    EXPECT_EQ(hits, 0);
    // Arrival takes the projectile off the layer and out of the list, which may drop the last
    // references to it. This one keeps it valid for the parent check below.
    engine::RefPtr<Tama> kept(projectile);
    // The remaining 10 points are exactly one step. The second frame allows for rounding that
    // could push the arrival one frame later.
    fly(2);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(projectile->getParent(), nullptr);
    EXPECT_TRUE(Tama::tamas.empty());
    fly(3);
    EXPECT_EQ(hits, 1) << "a finished projectile strikes no more";
}

TEST_F(ProjectileTest, AProjectileFliesOnToATargetThatLeftTheBattleAndMaySendItselfOn) {
    engine::Node* first = nodeAt({200.f, 500.f});
    engine::Node* second = nodeAt({200.f, 600.f});
    std::vector<engine::Node*> reached;
    Tama::create(layer_, first, {100.f, 500.f}, "tennis_0.png", 25.f,
                 [&reached, second](engine::Node* node) -> engine::Node* {
                     reached.push_back(node);
                     // The first hit hands back the second node as the next target; the second hit
                     // returns null and so ends the flight.
                     return reached.size() == 1 ? second : nullptr;
                 });
    // The first target leaves the battle at once; the projectile keeps it alive and still reaches it.
    first->removeFromParent();
    // At 25 points a frame, three frames reach x 175. In the fourth the remaining 25 points are
    // within one step, which counts as arrival.
    fly(4);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_EQ(reached[0], first);
    // From (175, 500) to (200, 600) is about 103 points: four steps cover 100 and the fifth frame
    // covers the rest.
    fly(5);  // from where it was when the first hit came, a step short of the first target
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[1], second);
    EXPECT_TRUE(Tama::tamas.empty());
}

TEST_F(ProjectileTest, AMissingFrameOrPlaceMeansNoProjectileAndASkillProjectileIsAnimated) {
    engine::Node* target = nodeAt({600.f, 500.f});
    const auto noHit = [](engine::Node*) -> engine::Node* { return nullptr; };
    EXPECT_EQ(Tama::create(layer_, target, {100.f, 500.f}, "no_such_ammo.png", 10.f, noHit), nullptr);
    EXPECT_EQ(Tama::createUltiTama(layer_, target, {100.f, 500.f}, "nobody", 10.f, noHit), nullptr);
    EXPECT_EQ(Tama::create(layer_, nullptr, {100.f, 500.f}, "cute_0.png", 10.f, noHit), nullptr)
        << "no target";
    // A thrower out of the scene has nowhere to put a ball or a whirl.
    engine::RefPtr<engine::Node> outside(engine::Node::create());
    EXPECT_EQ(BouncingTama::create(outside.get(), AttackInfo(), {0.f, 0.f}), nullptr);
    EXPECT_EQ(GravityVortex::create(outside.get(), AttackInfo(), {0.f, 0.f}), nullptr);
    EXPECT_TRUE(BouncingTama::BouncingTamas.empty());
    EXPECT_TRUE(GravityVortex::GravityVortices.empty());
    // A refused creation must not leave an entry in the list, or the next frame would advance a
    // projectile that was not handed out.
    EXPECT_TRUE(Tama::tamas.empty());

    // At 1 point a frame the target 500 points away stays far out of reach during the ten steps
    // below, so the sprite is still in flight when its frame is compared.
    Tama* skill = Tama::createUltiTama(layer_, target, {100.f, 500.f}, "miriota", 1.f, noHit);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                           "Others/effects/miriota_skill_000.png"));
    step(10);
    EXPECT_NE(skill->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                           "Others/effects/miriota_skill_000.png"))
        << "the skill animation runs while it flies";
}

TEST_F(ProjectileTest, ProjectilesArrivingInOneFrameAllStrikeAndOnesCreatedByAHitWaitForTheNextFrame) {
    std::vector<int> struck;
    std::vector<engine::Node*> targets;
    // Each target is 10 points to the right of its projectile's start, while a step is 20, so the
    // three of them arrive in the same frame.
    for (int i = 0; i < 3; ++i) targets.push_back(nodeAt({110.f, 400.f + 100.f * static_cast<float>(i)}));
    for (int i = 0; i < 3; ++i) {
        // The index is captured by value, as the loop variable has changed by the time the hit
        // comes.
        Tama::create(layer_, targets[static_cast<size_t>(i)], {100.f, 400.f + 100.f * static_cast<float>(i)},
                     "cute_0.png", 20.f, [this, &struck, i, &targets](engine::Node*) -> engine::Node* {
                         struck.push_back(i);
                         // The first one's hit throws a new projectile, far from its target.
                         if (i == 0) {
                             // Creating a projectile here adds to Tama::tamas while that list is
                             // being advanced, and the arriving one leaves it in the same pass.
                             // The new one starts at (100, 100), about 500 points from its target,
                             // so it cannot arrive and vanish before the checks.
                             Tama::create(layer_, targets[2], {100.f, 100.f}, "cute_0.png", 1.f,
                                          [](engine::Node*) -> engine::Node* { return nullptr; });
                         }
                         return nullptr;
                     });
    }
    fly(1);
    EXPECT_EQ(struck, (std::vector<int>{0, 1, 2})) << "none skipped a frame when the first left the list";
    ASSERT_EQ(Tama::tamas.size(), 1u);
    // At 1 point a frame, even a single move would show as a changed position.
    EXPECT_EQ(Tama::tamas[0]->getPosition(), engine::Vec2(100.f, 100.f)) << "the new one has not moved yet";
}

// --- the bouncing ball ---

TEST_F(ProjectileTest, ABallBouncesOnOneAxisAFrameFromWhereItWas) {
    struct Case {
        const char* what;
        engine::Vec2 start;
        engine::Vec2 aim;
        std::vector<engine::Vec2> positions;  // after each frame
    };
    // The ball moves 30 points a frame. On a diagonal that is 30 / 1.414, about 21.2 points on
    // each axis.
    const float d = 30.f / std::sqrt(2.f);
    // The aim gives a direction and not an end point. A step that would leave the field turns one
    // axis round, and the ball moves the new way from where it stood. Falling from 230 it reaches
    // 200; the next step would give 170, below 180, so it goes up to 230. In the corner, x turns
    // in the first frame while y still rises by d. In the second frame y turns and comes back to
    // 1116.
    const Case cases[] = {
        {"straight right from 600",
         {600.f, 500.f},
         {700.f, 500.f},
         {{630.f, 500.f}, {600.f, 500.f}, {570.f, 500.f}}},
        {"down to the floor at 180", {300.f, 230.f}, {300.f, 0.f}, {{300.f, 200.f}, {300.f, 230.f}}},
        {"into the top-right corner: x first, y a frame later",
         {620.f, 1116.f},
         {720.f, 1216.f},
         {{620.f - d, 1116.f + d}, {620.f - 2 * d, 1116.f + 2 * d - 2 * d}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no ball in flight, since fly moves whatever is still in the lists.
        clearProjectiles();
        BouncingTama* ball = BouncingTama::create(nodeAt(c.start), recorded(), c.aim);
        ASSERT_NE(ball, nullptr);
        for (const engine::Vec2& expected : c.positions) {
            fly(1);
            // The diagonal steps are rounded sums, so the positions are compared within a
            // thousandth of a point.
            EXPECT_NEAR(ball->getPositionX(), expected.x, 1e-3f);
            EXPECT_NEAR(ball->getPositionY(), expected.y, 1e-3f);
        }
    }
}

TEST_F(ProjectileTest, ABallStrikesWhatItTouchesAtMostEveryFifthOfASecondForFiveSeconds) {
    engine::Node* thrower = nodeAt({100.f, 500.f});
    BouncingTama* ball = BouncingTama::create(thrower, recorded(), {200.f, 500.f});
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->getRadius(), 24.f) << "half the width of the ball's 48-point frame";
    EXPECT_EQ(ball->getLocalZOrder(), 1136);
    // Something that rides along with the ball, always touching it, and something it passes only once.
    engine::Node* rider = candidateAt(ball->getPosition());
    strikeLog_.rider = rider;
    strikeLog_.ridden = ball;
    // The ball runs along y 500 and stands at x 220 after four frames, 25 points below this node.
    // Its radius is 24, so even at its closest it misses by one point.
    engine::Node* missed = candidateAt({220.f, 500.f + 25.f});
    // 298 frames are about 4.97 s, just short of the ball's five seconds.
    fly(298);
    const std::vector<int> riderFrames = strikeLog_.framesFor(rider);
    ASSERT_EQ(riderFrames.size(), 25u);  // frames 1, 13, ..., 289
    EXPECT_EQ(riderFrames[0], 1);
    for (size_t i = 1; i < riderFrames.size(); ++i) {
        EXPECT_EQ(riderFrames[i] - riderFrames[i - 1], 12) << "0.2 s apart at 60 frames a second";
    }
    EXPECT_EQ(strikeLog_.countFor(missed), 0) << "only the ball's own size counts";

    EXPECT_FALSE(BouncingTama::BouncingTamas.empty());
    // This makes 302 frames in all, just past five seconds. Two frames to spare on either side of
    // 300 keep rounding in the summed frame times from deciding the result.
    fly(4);
    EXPECT_TRUE(BouncingTama::BouncingTamas.empty()) << "gone after its five seconds";
    EXPECT_EQ(ball->getParent(), nullptr);
}

// --- the growing whirl ---

TEST_F(ProjectileTest, AWhirlGrowsEvenlyFromItsCastersPlaceAndStrikesWhatIsInsideEveryQuarterSecond) {
    engine::Node* caster = nodeAt({320.f, 600.f});
    caster->setLocalZOrder(536);
    GravityVortex* whirl = GravityVortex::create(caster, recorded(), caster->getPosition());
    ASSERT_NE(whirl, nullptr);
    EXPECT_EQ(whirl->getLocalZOrder(), 536) << "drawn among the units, at its caster's order";
    EXPECT_EQ(whirl->getAnchorPoint(), engine::Vec2(0.5f, 0.25f));
    // The scale is twice the radius over 64, so the starting radius of 100 gives 3.125. The check
    // after five seconds uses the same formula with 150.
    EXPECT_FLOAT_EQ(whirl->getScale(), 2.f * 100.f / 64.f);

    // 90 points from the centre lies within the starting radius of 100, so this node is struck
    // from the first frame. The next one, at 140 points, has to wait for the whirl to grow.
    engine::Node* inside = candidateAt({320.f + 90.f, 600.f});
    engine::Node* reachedLater = candidateAt({320.f + 140.f, 600.f});
    // 300 frames are 5 s. The radius goes from 100 to 200 in ten seconds, so it stands at 150
    // halfway.
    fly(300);
    EXPECT_NEAR(whirl->getRadius(), 150.f, 0.01f);
    EXPECT_NEAR(whirl->getScale(), 2.f * 150.f / 64.f, 0.001f);
    const std::vector<int> insideFrames = strikeLog_.framesFor(inside);
    ASSERT_FALSE(insideFrames.empty());
    EXPECT_EQ(insideFrames[0], 1);
    for (size_t i = 1; i < insideFrames.size(); ++i) EXPECT_EQ(insideFrames[i] - insideFrames[i - 1], 15);
    // 140 points lies inside once the radius has grown past it: 4 s in.
    const std::vector<int> laterFrames = strikeLog_.framesFor(reachedLater);
    ASSERT_FALSE(laterFrames.empty());
    // Growing by 10 points a second, the radius passes 140 after 4 s, which is 240 frames. The one
    // frame of tolerance is for rounding.
    EXPECT_NEAR(laterFrames[0], 241, 1);

    // 598 frames in all, where the radius is about 199.7.
    fly(298);
    EXPECT_NEAR(whirl->getRadius(), 200.f, 0.5f) << "two frames short of its end";
    EXPECT_FALSE(GravityVortex::GravityVortices.empty());
    fly(4);
    EXPECT_TRUE(GravityVortex::GravityVortices.empty()) << "gone after its ten seconds";
}

// --- in the classroom ---

TEST_F(ProjectileTest, ClassroomBallsAndWhirlsStrikeZombieUnitsWithTheStudentsAttack) {
    Zonbie* zombie = spawnAt("normal", {400.f, 500.f});
    ASSERT_NE(zombie, nullptr);
    AttackInfo attack;
    attack.name = "tennis";
    attack.damage = 5.f;  // no random extra below 10
    engine::Node* thrower = nodeAt({300.f, 500.f});
    ASSERT_NE(BouncingTama::create(thrower, attack, {400.f, 500.f}), nullptr);
    // The ball passes x 330, 360, 390 and 420, so it runs over the zombie at 400. Four frames are
    // fewer than the 12 between two strikes on one target, so it is hit just once.
    fly(4);
    EXPECT_TRUE(zombie->getHP() == 95 || zombie->getHP() == 93) << zombie->getHP();

    // Read after the ball's hit because that loss can take two values; the whirl is then measured
    // against what is left.
    const int before = zombie->getHP();
    ASSERT_NE(GravityVortex::create(thrower, attack, thrower->getPosition()), nullptr);
    // The ball is still flying, but its next strike on this zombie is not yet due, so a loss in
    // this frame comes from the whirl.
    fly(1);
    EXPECT_LT(zombie->getHP(), before) << "within the whirl's first 100 points";
}

}  // namespace
}  // namespace velmora_test
