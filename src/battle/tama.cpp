#include "battle/tama.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle/battle_grid.h"
#include "battle_ui/visual_extras.h"

std::vector<engine::RefPtr<Tama>> Tama::tamas;

Tama* Tama::create(engine::Node* parent, engine::Node* target, const engine::Vec2& start,
                   const std::string& imageName, float speed, Hit hit) {
    Tama* projectile = engine::createWithInit<Tama>("Others/ammo/" + imageName);
    return projectile ? projectile->launch(parent, target, start, speed, std::move(hit)) : nullptr;
}

Tama* Tama::createUltiTama(engine::Node* parent, engine::Node* target, const engine::Vec2& start,
                           const std::string& studentName, float speed, Hit hit) {
    Tama* projectile = engine::createWithInit<Tama>("Others/effects/" + studentName + "_skill_000.png");
    if (!projectile) return nullptr;
    projectile->skillAnimation = VisualExtras::attachStudentSkill(projectile, studentName);
    return projectile->launch(parent, target, start, speed, std::move(hit));
}

bool Tama::init(const std::string& frameName) {
    return initWithSpriteFrameName(frameName);
}

Tama* Tama::launch(engine::Node* parent, engine::Node* flightTarget, const engine::Vec2& start,
                   float flightSpeed, Hit onHit) {
    if (!parent || !flightTarget) return nullptr;  // nowhere to fly, or nothing to fly to
    target = flightTarget;
    speed = flightSpeed;
    hit = std::move(onHit);
    setPosition(start);
    parent->addChild(this, VisualExtras::kEffectZOrder);
    tamas.push_back(this);
    return this;
}

void Tama::move(float dt) {
    // Finished (the battle cleared it while another object's hit ran): nothing left to fly to.
    if (!target) return;
    const float step = battle_grid::motionStep(dt, speed);
    const engine::Vec2 position = getPosition();
    const engine::Vec2 goal = target->getPosition();
    const engine::Vec2 offset = goal - position;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (distance > step) {
        setPosition(position + offset * (step / distance));
        return;
    }
    // The callback may be the last holder of what it captured; keep the target alive through it.
    engine::RefPtr<engine::Node> reached = target;
    engine::Node* next = hit(reached.get());
    if (next) {
        target = next;
        return;
    }
    finish();
}

void Tama::finish() {
    // The list may hold the last reference: keep this projectile alive until it has left everything.
    engine::RefPtr<Tama> self(this);
    if (!target) return;
    removeFromParent();
    stopAllActions();
    skillAnimation.reset();
    target.reset();
    hit = nullptr;
    tamas.erase(std::remove(tamas.begin(), tamas.end(), self), tamas.end());
}
