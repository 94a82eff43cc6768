#pragma once
// The class teacher pacing at the front of the room while the battle runs: walks 50 points or more to
// one side without passing its limits, or stands for 3 to 6 seconds, each choice as likely. Scenery
// only; the battle advances it every frame and pauses it with the battle.

#include <string>

#include "services/engine/action/action.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/sprite.h"

class Teacher : public engine::Sprite {
  public:
    // The values of `action`.
    enum Move { kWalkLeft = 1, kWalkRight = 2, kStand = 3 };

    // Paces within `walkHalfWidth` of `position`'s x. Nothing when the frame "Teachers/<name>/0_0_0.png"
    // is missing.
    static Teacher* createWithName(const std::string& name, const engine::Vec2& position,
                                   float walkHalfWidth);

    const char* getTypeName() const override { return "Teacher"; }

    void updateAnimation(float dt);
    // Also drops its running animation, whoever removes the teacher with clean-up.
    void cleanup() override;

    const std::string& getName() const { return name_; }
    float getLeftLimit() const { return leftLimit; }
    float getRightLimit() const { return rightLimit; }
    int getAction() const { return action; }

  protected:
    Teacher() = default;
    bool init(const std::string& name, const engine::Vec2& position, float walkHalfWidth);

  private:
    // Stores "<name>_0" (standing), "<name>_1" (walking left) and "<name>_2" (walking right) in the
    // animation cache unless they are there already.
    void buildAnimations() const;
    void performNewAction();
    void playAnimation(int direction);

    std::string name_;
    float leftLimit = 0.f;
    float rightLimit = 0.f;
    int action = kStand;
    float walkLeft = 0.f;
    float waitLeft = 0.f;
    engine::RefPtr<engine::Action> currentAnimation;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
