#pragma once
// The "yanki" skill whirl: it stands where its caster stood, grows evenly from 100 to 200 points of
// radius over its 10 s, and strikes everything inside it, each target at most once every 0.25 s.

#include <memory>
#include <vector>

#include "battle/area_skill.h"
#include "battle/attack_info.h"
#include "final_stage/unit_attack_info.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"

class GravityVortex : public AreaSkill {
  public:
    // The living whirls, in creation order, each kept alive while listed.
    static std::vector<engine::RefPtr<GravityVortex>> GravityVortices;

    // A classroom whirl cast by `origin` at `position`, striking zombie units with `attack`; nothing when
    // its frame is missing.
    static GravityVortex* create(engine::Node* origin, const AttackInfo& attack,
                                 const engine::Vec2& position);
    // A final-stage whirl, striking the stage's enemies with `attack`.
    static GravityVortex* create(engine::Node* origin, const UnitAttackInfo& attack,
                                 const engine::Vec2& position);
    // A whirl with targets of its own.
    static GravityVortex* create(engine::Node* origin, std::unique_ptr<StrikeTargets> strikes,
                                 const engine::Vec2& position);

    const char* getTypeName() const override { return "GravityVortex"; }

    void tick(float dt);
    // Scales the picture to the radius.
    void updateVortexSize();
    // Ends the whirl at once: leaves its parent and the list and lets go of every node it struck.
    void finish();

    float getRadius() const { return radius; }
    float getTimeLeft() const { return timeLeft; }

  private:
    GravityVortex() = default;
    bool init(std::unique_ptr<StrikeTargets> strikes);
    void castAt(engine::Node* origin, const engine::Vec2& position);

    float duration = 10.f;
    float timeLeft = 10.f;
    float radiusBase = 100.f;
    float radiusGrowth = 100.f;
    float radius = 100.f;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
