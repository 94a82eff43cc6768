#include "battle/bouncing_tama.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/battle_grid.h"
#include "battle_ui/visual_extras.h"
#include "final_stage/final_stage_strikes.h"

std::vector<engine::RefPtr<BouncingTama>> BouncingTama::BouncingTamas;

namespace {

constexpr float kRehitInterval = 0.2f;

}  // namespace

BouncingTama* BouncingTama::create(engine::Node* origin, const AttackInfo& attack,
                                   const engine::Vec2& aimPoint) {
    return create(origin, classroomStrikes(attack), aimPoint);
}

BouncingTama* BouncingTama::create(engine::Node* origin, const UnitAttackInfo& attack,
                                   const engine::Vec2& aimPoint) {
    return create(origin, finalStageStrikes(attack), aimPoint);
}

BouncingTama* BouncingTama::create(engine::Node* origin, std::unique_ptr<StrikeTargets> strikes,
                                   const engine::Vec2& aimPoint) {
    // Thrown by nothing, or by something out of the scene: there is nowhere to add the ball.
    if (!origin || !origin->getParent()) return nullptr;
    BouncingTama* ball = engine::createWithInit<BouncingTama>(std::move(strikes));
    if (!ball) return nullptr;
    ball->throwFrom(origin, aimPoint);
    return ball;
}

bool BouncingTama::init(std::unique_ptr<StrikeTargets> strikes) {
    if (!initSkill("tennis", std::move(strikes), kRehitInterval)) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    radius = getContentSize().width / 2.f;
    hitDistanceSquared = radius * radius;
    return true;
}

void BouncingTama::throwFrom(engine::Node* origin, const engine::Vec2& aimPoint) {
    const engine::Vec2 start = origin->getPosition();
    setPosition(start);
    const engine::Vec2 offset = aimPoint - start;
    const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Aimed at its own starting point, the ball goes straight up rather than nowhere.
    directionX = length > 0.f ? offset.x / length : 0.f;
    directionY = length > 0.f ? offset.y / length : 1.f;
    origin->getParent()->addChild(this, VisualExtras::kEffectZOrder);
    BouncingTamas.push_back(this);
}

void BouncingTama::move(float dt) {
    if (isFinished()) return;  // ended while another object's strike ran
    lifetime -= dt;
    if (lifetime < 0.f) {
        finish();
        return;
    }
    countDown(dt);
    const float step = battle_grid::motionStep(dt, speed);
    const engine::Vec2 position = getPosition();
    engine::Vec2 next = position + engine::Vec2(directionX, directionY) * step;
    // One axis bounces a frame, x first: the new position is taken from the old one with that axis turned.
    if (next.x >= right || next.x <= left) {
        directionX = -directionX;
        next = position + engine::Vec2(directionX, directionY) * step;
    } else if (next.y >= top || next.y <= bottom) {
        directionY = -directionY;
        next = position + engine::Vec2(directionX, directionY) * step;
    }
    setPosition(next);
    strikeCandidates();
}

void BouncingTama::finish() {
    engine::RefPtr<BouncingTama> self(this);
    endSkill();
    BouncingTamas.erase(std::remove(BouncingTamas.begin(), BouncingTamas.end(), self), BouncingTamas.end());
}
