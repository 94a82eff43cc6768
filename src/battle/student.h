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
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/attack_info.h"
#include "data/student_level_parameter.h"
#include "data/student_parameter.h"
#include "services/engine/action/action.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/scene/node.h"
#include "services/engine/scene/sprite.h"

class Zonbie;
enum class Onomatopoeia : int;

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

    // The per-frame routine the battle calls for every student: blinking, the running ultimate, then the
    // attack cycle (wind-up for the attack time, the strike, the cooldown). `targetedZombie` is the zombie
    // the player has marked, or nothing. 1 when a strike was made this frame.
    int attack(float dt, Zonbie* targetedZombie, float gameTime);
    // Keeps or drops the held target and, without one, picks the next: the marked zombie when in range,
    // else the zombie furthest along the path (a healer: the student in range with the lowest HP ratio).
    void searchTarget(Zonbie* targetedZombie, bool keepWhileAttacking);

    // Abilities.
    // Starts the student's ultimate (a fainted student comes back with 1 HP).
    void useUltimate();
    // Runs the ultimate one frame; true when the ordinary attack still runs this frame.
    bool updateUltimate(float dt);
    // The ultimate's sound file, or "" for none.
    std::string getUltiSoundName() const;
    // One heal of `amount` with a random extra (and a critical 10 in 100), shown as healing text.
    static void healStudent(Student* student, int amount);
    // Back to full HP (the paid heal of a fainted student).
    void healStudent();
    // A healer's heal around `target` (or around itself when it works all around itself).
    void recoveryToStudent(engine::Node* target);
    void useShield(int points);
    // Ascension to `level`; animated, the student neither attacks nor takes damage until it ends.
    void setLevel(int level, bool animate);
    // The next ascension stage, when there is one.
    void levelUp(bool animate);
    void showUpgradeAnimation(std::function<void()> done);
    // Turns the seat into a copy of character `name` at the seat's stage.
    void copy(const std::string& name);
    // Turns the seat back into an empty one.
    void sell();
    // Calls the astral body in; `done` runs when it stands ready (never for "generic" and "nakamura").
    void showAstralBody(std::function<void(Student*)> done, bool withEffect);
    void hideAstralBody();
    void showStudentAura();
    void showAstralAura();
    void hideAstralAura();
    // Stands the student down at the end of the stage.
    void setStageFinished();

    // The battle tutorials' locks on receiving a dragged character and on being selected.
    void setActivationLocked(bool locked) { activationLocked = locked; }
    bool isActivationLocked() const { return activationLocked; }
    void setSelectionLocked(bool locked) { selectionLocked = locked; }
    bool isSelectionLocked() const { return selectionLocked; }

    // Touch picking: within 40 points of the student's position on both axes.
    bool pointInsideStudentBox(const engine::Vec2& point) const;
    // Healing order: true when `a` has the lower HP ratio.
    static bool compare(const Student* a, const Student* b);
    // The Onomatopoeia value shown with the student's strikes.
    int getAttackOnomatopoeia() const;
    // Also drops the seated animation, whoever removes the student with clean-up.
    void cleanup() override;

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
    // Whether the seat holds the character `key`. The battle asks this of every seat every frame; a view
    // comparison costs a length test where a comparison with a C string measures the string first.
    bool is(std::string_view key) const { return std::string_view(name) == key; }
    int getLevel() const { return level; }
    bool getIsFixed() const { return isFixed; }
    bool isFainted() const { return fainted; }
    bool isAttacking() const { return attacking; }
    bool isUltimateActive() const { return ultimateActive; }
    bool isAscending() const { return ascending; }
    bool isStageFinished() const { return stageFinished; }
    int getShield() const { return shield; }
    // Whether any student of the process has a shield up (zombies look for one to crash into every frame).
    static bool anyShieldRaised() { return raisedShields > 0; }
    // The zombie being attacked (for a healer, the student being healed), or nothing.
    engine::Node* getTarget() const { return target.get(); }
    float getAttackTimer() const { return attackTimer; }
    float getCooldownTimer() const { return cooldownTimer; }
    double getUltimateTime() const { return ultimateTime; }
    float getSkillRadius() const { return skillRadius; }
    engine::Sprite* getAuraSprite() const { return auraSprite.get(); }
    engine::Sprite* getSkillSprite() const { return skillSprite.get(); }
    engine::Sprite* getSkillAuraSprite() const { return skillAuraSprite.get(); }
    engine::DrawNode* getUltimateBarFront() const { return ultimateBarFront.get(); }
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
    ~Student() override;
    bool init(const std::string& name, const engine::Vec2& cell, bool isFixed, int level);

  private:
    void createPhysicalSprite();
    void setShieldPoints(int points);
    void setAstralSprite();
    // The attack cycle's steps: the blink every few seconds, the wind-up toward the target, the strike.
    void blink(float dt);
    void beginAttack();
    void strike(float gameTime);
    void createBlinkSprite();
    void buildAttackActions();
    void removeHPBar();
    void drawHPBar();
    // The student's rules records, or empty ones when the student has none.
    const StudentParameter& parameter() const;
    const StudentLevelParameter& levelParameter() const;
    // Finds the records again when the name changed or the tables may have (see
    // GameControl::studentTablesVersion): the battle asks for them many times a frame.
    void findRecords() const;
    // Seats `character` (a character key or "generic") in the rules' eyes.
    void setCharacter(const std::string& character);
    // The index of the attack and cooldown entries: the skin for "miriota", else the stage.
    int timingIndex() const;
    // The HP and ultimate bars: lines this long, drawn on nodes at (-22.5, 60) made by addBarNode.
    static constexpr float kBarWidth = 45.f;
    engine::DrawNode* addBarNode(int zOrder);

    // Abilities.
    // "generic" and "nakamura": seats that never fight, so the character abilities leave them alone.
    bool isBystander() const { return is("generic") || is("nakamura"); }
    int astralZOrder() const { return astralSprite ? astralSprite->getLocalZOrder() : 0; }
    // Ends a running ultimate at once, as if its time had run out.
    void endUltimate();
    void removeUltimateBar();
    void removeSkillAura();
    void drawUltimateBar();
    // The umehara, cute, tsundere and suibu skills: strikes with `factor` times the student's attack on
    // every tick of the skill's `duration`.
    void setTimedSkill(double duration, float factor);
    // The skill's looping picture over the student (kept if one is already there).
    void addSkillSprite(float scale, float degreesPerTurn);
    void scheduleExplosionVolley();
    void scheduleHealingRound();
    // One frame of a timed skill: on a tick, strikes every zombie closer than `reach` and then lays
    // `debuff` (when given) on it for 0.5 s, whatever its immunities.
    void tickSkill(float dt, Onomatopoeia onomatopoeia, float reach, void (Zonbie::*debuff)(float) = nullptr);

    bool fainted = false;
    bool attacking = false;
    bool isFixed = false;
    bool ultimateActive = false;
    bool ascending = false;
    std::string name;
    // The records of `name` as last found, and the tables' state then.
    struct FoundRecords {
        const StudentParameter* parameter = nullptr;
        const StudentLevelParameter* level = nullptr;
        unsigned long long tablesVersion = 0;
        size_t parameterCount = 0;
        size_t levelCount = 0;
    };
    mutable FoundRecords records;
    engine::RefPtr<engine::Sprite> physicalSprite;
    engine::RefPtr<engine::Sprite> astralSprite;
    // The astral body's idle frame of its stage and skin, looked up when the body is made.
    engine::RefPtr<engine::SpriteFrame> idleFrame;
    engine::RefPtr<engine::Sprite> auraSprite;
    int level = 0;
    std::array<engine::RefPtr<engine::Action>, 4> attackActions;
    float attackTimer = 0.f;
    float cooldownTimer = 0.f;
    engine::RefPtr<engine::Node> target;
    engine::RefPtr<engine::Sprite> shieldSprite;
    int shieldMax = 0;
    int shield = 0;
    // Students whose shield is above 0; kept by setShieldPoints.
    static int raisedShields;
    float cellX = 0.f;
    float cellY = 0.f;
    bool stageFinished = false;
    int characterLevel = 0;
    int hp = 0;
    engine::RefPtr<engine::DrawNode> hpBarMiddle;
    engine::RefPtr<engine::DrawNode> hpBarBack;
    engine::RefPtr<engine::DrawNode> hpBarFront;
    engine::RefPtr<engine::Sprite> skillSprite;
    engine::RefPtr<engine::Animation> skillAnimation;
    float skillRadiusBase = 0.f;
    float skillRadius = 0.f;
    float skillRadiusGrowth = 0.f;
    float skillTickInterval = 0.f;
    float skillTickTimer = 0.f;
    AttackInfo skillAttack;
    double ultimateTime = 0.;
    double ultimateDuration = 0.;
    engine::RefPtr<engine::Sprite> skillAuraSprite;
    engine::RefPtr<engine::Animation> skillAuraAnimation;
    engine::RefPtr<engine::DrawNode> ultimateBarBack;
    engine::RefPtr<engine::DrawNode> ultimateBarFront;
    engine::RefPtr<engine::Action> attackAction;
    engine::RefPtr<engine::Action> nakamuraAnimation;
    bool frozen = false;
    engine::Color3B baseColour = engine::Color3B::white();
    bool activationLocked = false;
    bool selectionLocked = false;
    float blinkInterval = 4.f;
    float blinkTimer = 0.f;
    engine::RefPtr<engine::Sprite> blinkSprite;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
