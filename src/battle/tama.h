#pragma once
// A homing projectile: it flies at a fixed speed (points per 1/60 s) to its target's current position and
// reports the hit to its creator, which may send it on to another target. It keeps its target alive, so
// a target that has left the battle meanwhile is still reached and reported.

#include <functional>
#include <string>
#include <vector>

#include "services/engine/assets/animation.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"

class Tama : public engine::Sprite {
  public:
    // Given the reached target; returns the next target, or nothing when the flight is over.
    using Hit = std::function<engine::Node*(engine::Node* reached)>;

    // The flying projectiles, in creation order, each kept alive while listed.
    static std::vector<engine::RefPtr<Tama>> tamas;

    // A projectile on "Others/ammo/<imageName>" at `start`, added to `parent` above the units and listed;
    // nothing when the frame is missing.
    static Tama* create(engine::Node* parent, engine::Node* target, const engine::Vec2& start,
                        const std::string& imageName, float speed, Hit hit);
    // A skill projectile: the student's skill frames, animated for as long as it flies.
    static Tama* createUltiTama(engine::Node* parent, engine::Node* target, const engine::Vec2& start,
                                const std::string& studentName, float speed, Hit hit);

    const char* getTypeName() const override { return "Tama"; }

    // One frame of flight; on arrival the hit is reported, and without a next target the projectile
    // leaves its parent and the list.
    void move(float dt);
    // Ends the flight at once: leaves its parent and the list and lets go of what it holds.
    void finish();

    engine::Node* getTarget() const { return target.get(); }
    float getSpeed() const { return speed; }

  private:
    Tama() = default;
    bool init(const std::string& frameName);
    Tama* launch(engine::Node* parent, engine::Node* target, const engine::Vec2& start, float speed, Hit hit);

    engine::RefPtr<engine::Node> target;
    float speed = 0.f;
    Hit hit;
    engine::RefPtr<engine::Animation> skillAnimation;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
