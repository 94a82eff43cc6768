/*
 * Runs a whirl that grows while it strikes the targets around it. The classroom and final-stage
 * overloads turn their attack data into strike targets and hand over to the third, which builds
 * the whirl and casts it into its caster's parent and the shared list. From then on tick drives it
 * frame by frame, until the time runs out and finish takes it off again.
 */
#include "battle/gravity_vortex.h"

#include <algorithm>
#include <utility>

#include "battle/span_radius.h"
#include "final_stage/final_stage_strikes.h"

std::vector<engine::RefPtr<GravityVortex>> GravityVortex::GravityVortices;

namespace {

constexpr float kRehitInterval = 0.25f;

}  // namespace

GravityVortex* GravityVortex::create(engine::Node* origin, const AttackInfo& attack,
                                     const engine::Vec2& position) {
    return create(origin, classroomStrikes(attack), position);
}

GravityVortex* GravityVortex::create(engine::Node* origin, const UnitAttackInfo& attack,
                                     const engine::Vec2& position) {
    return create(origin, finalStageStrikes(attack), position);
}

GravityVortex* GravityVortex::create(engine::Node* origin, std::unique_ptr<StrikeTargets> strikes,
                                     const engine::Vec2& position) {
    // Cast by nothing, or by something out of the scene: there is nowhere to add the whirl.
    if (!origin || !origin->getParent()) return nullptr;
    GravityVortex* whirl = engine::createWithInit<GravityVortex>(std::move(strikes));
    if (!whirl) return nullptr;
    // Casting waits for a successful init, so a whirl that could not be set up enters neither the
    // scene nor the list.
    whirl->castAt(origin, position);
    return whirl;
}

bool GravityVortex::init(std::unique_ptr<StrikeTargets> strikes) {
    if (!initSkill("yanki", std::move(strikes), kRehitInterval)) return false;
    // Anchored low in the picture, so the whirl rises above the caster's feet.
    setAnchorPoint(engine::Vec2(0.5f, 0.25f));
    hitDistanceSquared = radius * radius;
    updateVortexSize();
    return true;
}

void GravityVortex::castAt(engine::Node* origin, const engine::Vec2& position) {
    setPosition(position);
    origin->getParent()->addChild(this, origin->getLocalZOrder());
    GravityVortices.push_back(this);
}

void GravityVortex::tick(float dt) {
    if (isFinished()) return;  // ended while another object's strike ran
    timeLeft -= dt;
    if (timeLeft < 0.f) {
        finish();
        return;
    }
    // Linear in the time left: 100 - 100 + 100 = 100 at 10 s, 100 - 50 + 100 = 150 at 5 s, 200 at
    // 0 s. The squared distance and the picture follow before this frame's strikes.
    radius = radiusGrowth - radiusGrowth * timeLeft / duration + radiusBase;
    hitDistanceSquared = radius * radius;
    updateVortexSize();
    countDown(dt);
    strikeCandidates();
}

void GravityVortex::updateVortexSize() {
    spanRadius(this, radius);
}

void GravityVortex::finish() {
    // Ending the skill and leaving the list can drop the last other references, so this one keeps
    // the whirl alive until the method returns. It is also the value the erase looks for.
    engine::RefPtr<GravityVortex> self(this);
    endSkill();
    GravityVortices.erase(std::remove(GravityVortices.begin(), GravityVortices.end(), self),
                          GravityVortices.end());
}
