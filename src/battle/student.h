#pragma once
// One seat of the classroom grid and the student on it: the seated body (the physical sprite, fixed by the
// seat) and, once called into the fight, the astral body that fights, with its HP bar and blink.
//
// Empty seats hold a "generic" placeholder; "nakamura" never attacks and its HP is the room's life. Every
// number comes from the student's rules records (GameControl::student_parameters by `name`, indexed by the
// ascension stage `level`, and GameControl::student_level_parameters, indexed by the experience level),
// looked up afresh on every use; an entry a list lacks, or a missing record, reads as 0.
//
// The cost multiplier is a global of the class: a glove charge lowers it when a stage starts, and
// entering the stage map sets it back to 1.

#include <array>
#include <string>
#include <vector>

#include "battle/attack_info.h"
#include "data/student_level_parameter.h"
#include "data/student_parameter.h"
#include "services/engine/action/action.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/node.h"
#include "services/engine/scene/sprite.h"

class Zonbie;

class Student : public engine::Node {
  public:
    static float cost_multiplier;
    // Every student of the running battle, in creation order, each kept alive while listed; the battle
    // releases them when it clears it.
    static std::vector<engine::RefPtr<Student>> students;

    // Names the custom event sent when a student faints (its user data is the student).
    static constexpr const char* kDamagedEvent = "StudentDamaged";

    // A student on seat `cell` (grid x, y); nothing when the seat is taken.
    static Student* createWithName(const std::string& name, const engine::Vec2& cell, bool isFixed,
                                   int level);

    const char* getTypeName() const override { return "Student"; }

    // (Re)builds the pictures and attack actions for the current name, stage and skin.
    void initHuman();

    // Applies one attack to `zombie` (and the zombies its splash reaches): affinity, random extra, a
    // critical 10 in 100, the debuffs the zombie is not immune to, and the punch and number shown.
    static void attackToZonbie(Zonbie* zombie, const AttackInfo& info);
    // 1.5 when the zombie's image name is among the student's strengths, 0.5 among its weaknesses, else 1.
    static float getAffinityMultiplier(const std::string& studentName, const std::string& zombieImageName);
    AttackInfo createAttackInfo() const;

    // HP. setHP clamps to 0..maximum and redraws the bar; reaching 0 faints the student once (sending
    // "StudentDamaged" when `notify` is set); "nakamura" never faints and "generic" has no HP.
    void setHP(int value, bool notify);
    int getHP() const { return hp; }
    int getMaxHP() const;
    // HP over the maximum; 0 when the maximum is 0.
    float getHPRatio() const;
    void setHPVisible(bool visible);
    void showHP();
    // A zombie's hit: ignored while ascending, during the ultimate and while frozen; a raised shield takes
    // whole hits (no carry-over to HP).
    void addDamage(int amount);
    // The hurt tint of the astral body.
    void showDamagedAnimation();

    void setFrozen(bool on);
    bool isFrozen() const { return frozen; }
    void setStudentPaused(bool paused);
    void stopAttacking();

    // Touch picking: within 40 points of the student's position on both axes.
    bool pointInsideStudentBox(const engine::Vec2& point) const;
    // Healing order: true when `a` has the lower HP ratio.
    static bool compare(const Student* a, const Student* b);
    // The Onomatopoeia value shown with the student's strikes.
    int getAttackOnomatopoeia() const;
    // Detaches the student and drops the seated animation.
    void removeFromParent() override;

    // Derived values of the rules records.
    float getRange() const;
    float getAttackTime() const;
    float getCooldownTime() const;
    float getDamage() const;
    float getSplashRadius() const;
    float getDebuffDotTime() const;
    int getDebuffDotDamage() const;
    float getDebuffSlowTime() const;
    float getDebuffSlowRatio() const;
    float getDebuffBlindTime() const;
    float getDebuffStunTime() const;
    std::string getThrowImageName() const;
    float getThrowSpeed() const;
    bool isRoundAttack() const;
    bool isRecovery() const;
    int getMaxLevel() const;
    std::string getImageName() const;
    std::string getAttackSoundName() const;
    int getSkillCost() const;
    std::string getSkillItem() const;
    // Picks the astral pictures and, for "miriota", her attack and cooldown entries.
    int getAstralSpriteSkin() const;

    // Costs; an upgrade cost of 0 means no upgrade is offered.
    int getUpgradeCost() const;
    int getCopyCost() const;
    int getSellCost() const;
    int getHealCost() const;

    const std::string& getName() const { return name; }
    int getLevel() const { return level; }
    bool getIsFixed() const { return isFixed; }
    bool isFainted() const { return fainted; }
    bool isAttacking() const { return attacking; }
    bool isUltimateActive() const { return ultimateActive; }
    bool isAscending() const { return ascending; }
    int getShield() const { return shield; }
    engine::Vec2 getCell() const { return engine::Vec2(cellX, cellY); }
    engine::Sprite* getPhysicalSprite() const { return physicalSprite.get(); }
    engine::Sprite* getAstralSprite() const { return astralSprite.get(); }
    engine::Sprite* getBlinkSprite() const { return blinkSprite.get(); }
    engine::Sprite* getShieldSprite() const { return shieldSprite.get(); }
    engine::DrawNode* getHPBarFront() const { return hpBarFront.get(); }
    // The attack action of facing 0 down, 1 up, 2 left, 3 right (nothing before initHuman).
    engine::Action* getAttackAction(int facing) const { return attackActions[facing].get(); }

  protected:
    Student() = default;
    bool init(const std::string& name, const engine::Vec2& cell, bool isFixed, int level);

  private:
    void createPhysicalSprite();
    void setAstralSprite();
    void createBlinkSprite();
    void buildAttackActions();
    void removeHPBar();
    void drawHPBar();
    // The student's rules records, or empty ones when the student has none.
    const StudentParameter& parameter() const;
    const StudentLevelParameter& levelParameter() const;
    // The index of the attack and cooldown entries: the skin for "miriota", else the stage.
    int timingIndex() const;

    bool fainted = false;
    bool attacking = false;
    bool isFixed = false;
    bool ultimateActive = false;
    bool ascending = false;
    std::string name;
    engine::RefPtr<engine::Sprite> physicalSprite;
    engine::RefPtr<engine::Sprite> astralSprite;
    engine::RefPtr<engine::Sprite> auraSprite;
    int level = 0;
    std::array<engine::RefPtr<engine::Action>, 4> attackActions;
    engine::RefPtr<engine::Sprite> shieldSprite;
    int shieldMax = 0;
    int shield = 0;
    float cellX = 0.f;
    float cellY = 0.f;
    int characterLevel = 0;
    int hp = 0;
    engine::RefPtr<engine::DrawNode> hpBarMiddle;
    engine::RefPtr<engine::DrawNode> hpBarBack;
    engine::RefPtr<engine::DrawNode> hpBarFront;
    engine::RefPtr<engine::Action> attackAction;
    engine::RefPtr<engine::Action> nakamuraAnimation;
    bool frozen = false;
    engine::Color3B baseColour = engine::Color3B::white();
    float blinkInterval = 4.f;
    float blinkTimer = 0.f;
    engine::RefPtr<engine::Sprite> blinkSprite;

    // Tests reach the state the abilities will set (shield, ultimate, ascension) through this.
    friend struct StudentProbe;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
