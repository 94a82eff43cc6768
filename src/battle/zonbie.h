#pragma once
// One zombie unit of a classroom battle. The battle creates it at the start of the room's path, tunes it
// with the wave's factors and drives it every frame with dotDamage, updateDamagedEffect and then move (only
// while it has HP): it counts down its debuffs, crashes into a shielded student in reach, attacks students
// in reach on a fixed interval and walks on along the path, whose cells are 112 points wide.
//
// The zombie itself shows nothing; its body is a child sprite running the walking animation with a shader
// state for the damage flash (and the mini bosses' colour shift). Every random draw is lrand48.

#include <map>
#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/zonbie_parameter.h"
#include "services/engine/action/action.h"
#include "services/engine/assets/animation.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/program_state.h"
#include "services/engine/scene/sprite.h"

class Zonbie : public engine::Sprite {
  public:
    // Walk length of a grid cell, and how far short of the last path point a zombie stops.
    static constexpr float kCellSize = battle_grid::kCellSize;
    static constexpr float kStopShort = 56.f;

    // The kinds by name, read from "parameters/ZombieParameters.xml" at the first creation that finds the
    // map empty (so a file that did not parse is tried again next time).
    static std::map<std::string, ZonbieParameter> parameters;
    // The living zombie units of the running battle, in spawn order, each kept alive while listed; the
    // battle fills it and releases them when it clears it.
    static std::vector<engine::RefPtr<Zonbie>> zonbies;

    // A zombie of kind `kindName` on `path` (grid cells). The battle passes (-1, -1) for both points and
    // false, which places it at (712, 840) walking left one cell before the path begins. Nothing (logged)
    // when the kind is unknown or its body frame is missing. `layer` is where the battle will add it.
    static Zonbie* createWithParentLayer(engine::Node* layer, const std::string& kindName,
                                         const std::vector<engine::Vec2>& path,
                                         const engine::Vec2& startPoint, const engine::Vec2& endPoint,
                                         bool placeAtStart);

    const char* getTypeName() const override { return "Zonbie"; }

    // The wave's factors: attack damage, and maximum HP (HP refills to the new maximum).
    void setAttackMultiplier(float multiplier) { attackMultiplier = multiplier; }
    void setDefenseMultiplier(float multiplier);

    int getHP() const { return hp; }
    int getMaxHP() const;
    int getAttackDamage() const;
    int getReachDamage() const { return kind().reach_damage; }
    int getCost() const { return kind().cost; }
    bool isBoss() const { return boss; }
    bool isDotImmune() const { return kind().is_dot_immune; }
    bool isSlowImmune() const { return kind().is_slow_immune; }
    bool isBlindImmune() const { return kind().is_blind_immune; }
    bool isStunImmune() const { return kind().is_stun_immune; }
    const std::string& getKindName() const { return kindName; }
    const std::string& getImageName() const { return kindRecord.image_name; }

    // A student's hit (flashes the body) and a damage-over-time tick (no flash); amounts of 0 or less
    // are ignored and HP stays within 0..maximum.
    void damage(int amount);
    void damageByDot(int amount);

    // Debuffs; the caller checks the immunities. A slow acts when its ratio is at most the current one
    // (even when shorter), stun and blind when longer than what is left, damage over time when stronger.
    void setDebuffSlow(float time, float ratio);
    void setDebuffStun(float time);
    void setDebuffBlind(float time);
    void setDebuffDot(float time, int damagePerSecond);

    // The per-frame steps, in this order. Damage over time strikes once per whole second of it with up to
    // 10% random extra. move returns false exactly when the whole path has been walked.
    void dotDamage(float dt);
    void updateDamagedEffect(float dt);
    bool move(float dt, float gameTime);

    // Targeting order: true when `a` is further along the path than `b`.
    static bool compare(const Zonbie* a, const Zonbie* b);
    // Touch picking: within 33 points left or right and 24 above or below the zombie's position.
    bool pointInsideStudentBox(const engine::Vec2& point) const;
    // Also drops everything the zombie keeps alive, whoever removes it with clean-up.
    void cleanup() override;
    // The whole zombie: a node's pause holds only its own actions, so these also hold (and let go of)
    // the body's animation and the marks' loops.
    void pause() override;
    void resume() override;

    // Read-only views for the battle and its tests.
    engine::Sprite* getBody() const { return body.get(); }
    engine::DrawNode* getHPBarFront() const { return hpBarFront.get(); }
    float getSlowRatio() const { return slowRatio; }
    float getSlowTime() const { return slowTime; }
    float getStunTime() const { return stunTime; }
    float getBlindTime() const { return blindTime; }
    float getDotTime() const { return dotTime; }
    int getDotDamage() const { return dotDamagePerSecond; }
    float getAttackTimer() const { return attackTimer; }
    int getPathIndex() const { return pathIndex; }
    float getRemainingDistance() const { return remainingDistance; }
    bool hasSlowMark() const { return slowMark.get() != nullptr; }
    bool hasStunMark() const { return stunMark.get() != nullptr; }
    bool hasBlindMark() const { return blindMark.get() != nullptr; }

  protected:
    Zonbie() = default;
    bool init(const std::string& kindName, const std::vector<engine::Vec2>& path,
              const engine::Vec2& startPoint, const engine::Vec2& endPoint, bool placeAtStart);

  private:
    // A mark shown on the zombie while its debuff lasts, with the looping animation it runs.
    struct Mark {
        engine::RefPtr<engine::Sprite> sprite;
        engine::RefPtr<engine::Animation> animation;
        engine::Sprite* get() const { return sprite.get(); }
    };

    const ZonbieParameter& kind() const { return kindRecord; }
    void createAnimations() const;
    void setImageFrame();
    void setDirecteAnimation();
    void updateHP();
    void showRangeCircle();
    // Whole 1/60-second ticks moved out of dotTickTime into dotTicks.
    void timeToNumber();
    void addMark(Mark& mark, const engine::Vec2& position, float scale,
                 engine::Animation* (*attach)(engine::Sprite*));
    static void removeMark(Mark& mark);
    // Holds (or lets go of) the zombie's own actions and its body's animation, not its marks.
    void holdBody(bool held);
    // Step 3 and 5 of the frame: true when the zombie crashed into a shield.
    bool crashIntoShield();
    void attackStudents(float gameTime);
    // Step 6: false when the path is finished.
    bool walk(float dt);

    engine::RefPtr<engine::Sprite> body;
    engine::RefPtr<engine::ProgramState> shaderState;
    int hp = 0;
    float speed = 0.f;
    float dotTime = 0.f;
    float dotTickTime = 0.f;
    int dotTicks = 0;
    int dotDamagePerSecond = 0;
    float slowTime = 0.f;
    float slowRatio = 1.f;
    float stunTime = 0.f;
    float blindTime = 0.f;
    float attackTimer = 0.f;
    engine::RefPtr<engine::DrawNode> hpBarBack;
    engine::RefPtr<engine::DrawNode> hpBarFront;
    std::string kindName;
    // A copy of the kind: the zombie keeps its numbers whatever becomes of the table.
    ZonbieParameter kindRecord;
    bool boss = false;
    float damagedTimer = -1.f;
    std::vector<engine::Vec2> path;
    int pathIndex = 0;
    float remainingDistance = 0.f;
    int directionX = 0;
    int directionY = 0;
    float attackMultiplier = 1.f;
    float defenseMultiplier = 1.f;
    engine::RefPtr<engine::Action> currentAnimation;
    Mark slowMark;
    Mark stunMark;
    Mark blindMark;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
