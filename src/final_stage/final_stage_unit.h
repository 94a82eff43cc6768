#pragma once
// A fighter of the final stage, side-on: students (allies) stand on the right and walk left, the teacher
// and his creatures (enemies) come from the left and walk right; each attacks the nearest foe in front of
// it along x. Its kind's numbers come from "parameters/FinalStageParameters.xml"; its level (1 to 3)
// multiplies its HP and damage.
//
// The stage creates the units, lists them in `allies` and `enemies`, drives each with moveAndAttack every
// frame and clears the lists when it is left. A unit reaching 0 HP sends the custom event
// "FinalStudentDamaged" with itself as user data.
//
// The work is split by concern: creation, values and pictures (final_stage_unit.cpp), HP, damage,
// stagger, shield and undying (final_stage_unit_health.cpp), targets, attacks and heals
// (final_stage_unit_combat.cpp), skills (final_stage_unit_skills.cpp); the units file is read by
// final_stage_unit_parameter.cpp, and final_stage_strikes.cpp gives the balls and whirls their targets.
//
// The cost multiplier is a global of the class: a glove charge lowers it when the final stage starts,
// and entering the stage map sets it back to 1.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "final_stage/final_stage_unit_parameter.h"
#include "final_stage/unit_attack_info.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/sprite.h"

enum class Onomatopoeia : int;
namespace engine {
class Action;
}

enum class UnitType : int { Ally = 0, Enemy = 1 };

class FinalStageUnit : public engine::Sprite {
  public:
    // What the unit is doing.
    enum State : int { Standing = 0, Walking = 1, Attacking = 2, Staggered = 3, Defeated = 4, HeldPose = 5 };

    static float cost_multiplier;
    // The stage's units, in creation order, each kept alive while listed.
    static std::vector<engine::RefPtr<FinalStageUnit>> allies;
    static std::vector<engine::RefPtr<FinalStageUnit>> enemies;
    // The units file, read at the first creation while empty.
    static std::map<std::string, FinalStageUnitParameter> parameters;

    // Names the custom event sent when a unit reaches 0 HP.
    static constexpr const char* kDamagedEvent = "FinalStudentDamaged";

    // A unit of kind `name` standing at `position` (shujinkou 200 points further left) and walking toward
    // the x of `destination`; nothing (logged) for a kind the units file does not hold. The caller adds it
    // to the scene and to its list.
    static FinalStageUnit* createWithName(const std::string& name, UnitType type,
                                          const engine::Vec2& position, const engine::Vec2& destination,
                                          int level);
    const char* getTypeName() const override { return "FinalStageUnit"; }

    // Applies one attack to `unit`: a random extra of up to a tenth, a critical 10 in 100, then
    // addDamage; the punch and the number show when the unit is in the scene.
    static void attackToUnit(FinalStageUnit* unit, const UnitAttackInfo& info);
    // Allies by increasing x, enemies by decreasing x.
    static bool compareDistance(const FinalStageUnit* a, const FinalStageUnit* b);
    // Leaves every listed unit's scene and empties both lists.
    static void clearLists();

    // One frame of the unit's own fight: cooldown, the running skill, then attack, heal or walk.
    void moveAndAttack(float dt, float gameTime);

    // HP. A negative amount heals. Ignored while a skill runs or the unit ascends; a raised shield takes
    // the whole amount; undying scales it down and keeps 1 HP.
    void addDamage(int amount, bool forceStagger = false);
    void updateHP();
    void setHpPercent(float ratio);
    int getCurrentHP() const { return hp; }
    int getMaxHP() const;
    int getAttackDamage() const;
    void setHpVisible(bool visible);
    // The boss's bar: from now on HP changes go to `display` and the unit draws no bar of its own.
    void setExternalHPDisplay(std::function<void(int hp, int maxHP)> display);

    // Skills (allies only).
    void useSkill();
    // One frame of the running skill; true when the unit may go on to attack this frame.
    bool updateSkill(float dt);
    void stopSkill();
    bool isSkillActive() const { return skillActive; }

    void useShield(int points);
    int getShield() const { return shield; }
    void setUndyingOn(bool on);
    bool isUndying() const { return undying; }
    // Up one level (full HP, stagger cleared); nothing at level 3. Returns the level.
    int upgrade();
    // The teacher's transformation into "monster" (full HP); only for "funatsu".
    void ascend();
    void setManualDamagedMode(bool on);
    void showAttackAnimation();
    void refreshImageFrame();
    void createAnimations();

    // Set by the stage around its ascension effect: no damage meanwhile.
    void setAscending(bool on) { ascending = on; }
    bool isAscending() const { return ascending; }
    // While off the unit neither moves nor attacks.
    void setActive(bool on) { active = on; }
    bool isActive() const { return active; }

    // Living visible foes within `reach` in front (0 < d), or on both sides by distance.
    std::vector<FinalStageUnit*> findTargetsInRange(float reach, bool bothSides) const;
    FinalStageUnit* findNewTarget() const;
    FinalStageUnit* findNewHealTarget() const;
    void attackTarget(FinalStageUnit* target, float gameTime);
    void healTarget(FinalStageUnit* target, float gameTime);
    void staggerUnit();

    // An attack carrying the kind's name and getAttackDamage().
    UnitAttackInfo createAttackInfo() const;

    const std::string& getName() const { return name; }
    UnitType getUnitType() const { return unitType; }
    const engine::Vec2& getStartingPosition() const { return startPosition; }
    int getLevel() const { return level; }
    int getState() const { return state; }
    int getSkillCost() const;
    int getCostValue() const;
    int getHealValue() const;
    int getUpgradeCost() const;
    std::string getSkillItemName() const;
    std::string getAttackSoundName() const;
    std::string getThrowImageName() const;
    float getThrowSpeed() const;
    int getAttackOnomatopoeia() const;
    std::string getSkillSoundName() const;

    // Leaving the scene for good also lets go of the running animation.
    void cleanup() override;

  protected:
    FinalStageUnit() = default;
    bool initWithName(const std::string& name, UnitType type, const engine::Vec2& position,
                      const engine::Vec2& destination, int level);

  private:
    const FinalStageUnitParameter& kind() const;
    // Sets the timed skill: `duration` seconds, strikes every 0.25 s with the attack times `factor`.
    void setTimedSkill(double duration, float factor);
    void drawSkillBar();
    void removeSkillPictures();
    // The strike that follows the attack animation.
    void strike(FinalStageUnit* target, float gameTime);
    void finishHeal(FinalStageUnit* target, float gameTime);
    void drawHPBar();

    // Levels run from 1 to this.
    static constexpr int kTopLevel = 3;
    // Pictures and animations of the kind, folder and level.
    std::string framePath(const char* pattern) const;
    std::string animationKey(const char* animationKind) const;
    engine::Animation* animationOf(const char* animationKind) const;
    // Shows the frame when the cache has it; false (the picture kept) when it does not.
    bool showFrame(const std::string& picture);
    // Plays the kind's animation once or looping; nothing when it has no frames.
    engine::Action* playAnimation(const char* animationKind, bool loop);
    // The middle of the picture, in the unit's own space.
    engine::Vec2 centre() const;
    // The HP bar and the skill bar.
    engine::Vec2 barPlace() const;
    engine::DrawNode* addBarNode(int zOrder);
    void setShieldPoints(int points);
    // After a level up or the transformation: the new pictures and full HP.
    void restoreAfterChange();
    // Fighting.
    bool isStanding() const;
    // How far `other` stands in front of this unit along x (negative behind it).
    float distanceAhead(const FinalStageUnit* other) const;
    const std::vector<engine::RefPtr<FinalStageUnit>>& foes() const;
    const std::vector<engine::RefPtr<FinalStageUnit>>& side() const;
    void walk(float dt);
    void startAttackAnimation(float cooldownSeconds, std::function<void()> after);
    void endAttack();
    // Strikes every foe within `reach` on both sides, each with its own copy of `info`.
    void strikeAround(float reach, const UnitAttackInfo& info);
    void throwAt(FinalStageUnit* target);
    // Skills.
    void startExplosionSkill();
    void addSkillSprite(float scale, float degreesPerTurn);
    void tickSkill(float dt, Onomatopoeia onomatopoeia, float reach);

    // State, in the order the unit keeps it.
    engine::RefPtr<engine::Sprite> shieldSprite;
    int shieldMax = 0;
    int shield = 0;
    bool skillActive = false;
    bool ascending = false;
    bool active = true;
    std::string name;
    engine::Vec2 startPosition;
    engine::Vec2 destination;
    int hp = 0;
    engine::Color4F hpBarColour;
    bool undying = false;
    float undyingReferenceHP = 0.f;
    engine::RefPtr<engine::Sprite> undyingSprite;
    int level = 1;
    engine::Color3B baseColour = engine::Color3B(255, 255, 255);
    engine::DrawNode* hpBarBack = nullptr;
    engine::DrawNode* hpBarMiddle = nullptr;
    engine::DrawNode* hpBarFront = nullptr;
    std::function<void(int, int)> externalHPDisplay;
    int staggerThreshold = 0;
    int staggerDamage = 0;
    float cooldown = 0.f;
    engine::RefPtr<engine::Sprite> skillSprite;
    engine::RefPtr<engine::Animation> skillAnimation;
    float skillRadiusBase = 0.f;
    float skillRadius = 0.f;
    float skillRadiusGrowth = 0.f;
    float skillTickInterval = 0.f;
    float skillTickTimer = 0.f;
    UnitAttackInfo skillAttack;
    double skillTime = 0.0;
    double skillDuration = 0.0;
    engine::RefPtr<engine::Sprite> skillAuraSprite;
    engine::RefPtr<engine::Animation> skillAuraAnimation;
    engine::DrawNode* skillBarBack = nullptr;
    engine::DrawNode* skillBarFront = nullptr;
    engine::RefPtr<engine::Animation> currentAnimation;
    std::string folder;
    UnitType unitType = UnitType::Ally;
    int state = Standing;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
