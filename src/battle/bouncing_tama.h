#pragma once
// The "tennis" skill ball: it flies straight at 30 points per 1/60 s, bounces off the screen's edges (one
// axis a frame, x first; the floor is at 180), and strikes whatever it touches, each target at most once
// every 0.2 s, for 5 s.

#include <memory>
#include <vector>

#include "battle/area_skill.h"
#include "battle/attack_info.h"
#include "final_stage/unit_attack_info.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"

class BouncingTama : public AreaSkill {
  public:
    // The living balls, in creation order, each kept alive while listed.
    static std::vector<engine::RefPtr<BouncingTama>> BouncingTamas;

    // A classroom ball thrown by `origin` toward `aimPoint`, striking zombie units with `attack`; nothing
    // when its frame is missing.
    static BouncingTama* create(engine::Node* origin, const AttackInfo& attack, const engine::Vec2& aimPoint);
    // A final-stage ball, striking the stage's enemies with `attack`.
    static BouncingTama* create(engine::Node* origin, const UnitAttackInfo& attack,
                                const engine::Vec2& aimPoint);
    // A ball with targets of its own.
    static BouncingTama* create(engine::Node* origin, std::unique_ptr<StrikeTargets> strikes,
                                const engine::Vec2& aimPoint);

    const char* getTypeName() const override { return "BouncingTama"; }

    void move(float dt);
    // Ends the ball at once: leaves its parent and the list and lets go of every node it struck.
    void finish();

    engine::Vec2 getDirection() const { return engine::Vec2(directionX, directionY); }
    float getLifetime() const { return lifetime; }
    float getRadius() const { return radius; }

  private:
    BouncingTama() = default;
    bool init(std::unique_ptr<StrikeTargets> strikes);
    void throwFrom(engine::Node* origin, const engine::Vec2& aimPoint);

    float directionX = 0.f;
    float directionY = 0.f;
    float speed = 30.f;
    float lifetime = 5.f;
    float radius = 0.f;
    float top = 1136.f;
    float bottom = 180.f;
    float left = 0.f;
    float right = 640.f;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
