#pragma once
// The last stage: the students fight the teacher "funatsu" on one screen while one music track plays,
// and the whole course of the fight (dialogues, his transformations and attacks, heals, waves, the wipe
// and the ending) is scripted against the track's playback position, never the frame count. The player
// spends cost points to call students in, revive and ascend them, and exotic matter or items on their
// skills; the script fixes the outcome, the play decides how much happens before it.
//
// The work is split by concern: creation, entering, leaving, pause and restart (final_stage.cpp), the
// frame and the counters (final_stage_update.cpp), the music script (final_stage_script.cpp), the
// students bar (final_stage_bar.cpp), the player's actions (final_stage_actions.cpp), fainting, the
// attack on all and spawning (final_stage_fights.cpp), and the ending on both paths
// (final_stage_ending.cpp, final_stage_finale.cpp).

#include <string>
#include <utility>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/node.h"

namespace engine {
class Animation;
class DrawNode;
class EventCustom;
class EventListenerCustom;
class FiniteTimeAction;
class Label;
class LayerColor;
class Layout;
class Scene;
class Sprite;
}  // namespace engine
class FinalStageUnit;
class FinalStudentsBar;
class MessagesBox;
class PauseBox;
class Toolbar;

class FinalStage : public engine::Node {
  public:
    // A student of the bar: its key and where it stands.
    struct StudentBody {
        std::string key;
        engine::Vec2 position;
    };

    // The flow states of the music script; 21 is the end after the wipe.
    static constexpr int kFinalState = 21;
    static constexpr int kBoxZOrder = 2272;

    // The students of the bar, in bar order.
    static const std::vector<StudentBody>& studentBodies();

    static engine::Scene* createScene();
    static FinalStage* create();
    const char* getTypeName() const override { return "FinalStage"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void updateTweenAction(float value, const std::string& key) override;

    void togglePause();
    void restartStage();
    void goToSelectionScreen();

    void addCost(int amount);
    void removeCost(int amount);
    void addExoticMatter(int amount);
    void removeExoticMatter(int amount);
    void setBossHP(float fraction);
    void blinkBossHP();
    void setStudentsActive(bool on);

    void teacherAttackAll(bool wipe);
    void createMannequinEnemy(int count);
    // The tentacle: it stands where it comes up and strikes what walks into its reach.
    void createBottleEnemy();

    // The ending.
    void playFinalCutScene();
    void showPunch(float elapsed);
    void showFunatsuDialogue();

    // What tests and the runner's reader look at.
    int getFlowState() const { return flowState; }
    float getElapsedTime() const { return elapsedTime; }
    int getCost() const { return cost; }
    int getCostRate() const { return costRate; }
    int getExoticMatter() const { return exoticMatter; }
    int getContainedCost() const { return containedCost; }
    float getMannequinInterval() const { return mannequinInterval; }
    float getTentacleInterval() const { return tentacleInterval; }
    int getEnemyLevel() const { return enemyLevel; }
    bool isFlowRunning() const { return flowRunning; }
    bool isSpawningActive() const { return spawningActive; }
    bool areStudentsActive() const { return studentsActive; }
    bool isWipeDone() const { return wipeDone; }
    bool isCutSceneStarted() const { return cutSceneStarted; }
    bool isExitAllowed() const { return exitAllowed; }
    bool isPunchMode() const { return punchMode; }
    bool isStageCompleted() const { return stageCompleted; }
    FinalStageUnit* getTeacher() const { return teacher.get(); }
    FinalStageUnit* getSelectedUnit() const { return selectedUnit.get(); }
    Toolbar* getToolbar() const { return toolbar; }
    MessagesBox* getMessagesBox() const { return messagesBox; }
    PauseBox* getPauseBox() const { return pauseBox; }
    FinalStudentsBar* getStudentsBar() const { return studentsBar; }

  protected:
    FinalStage() = default;
    ~FinalStage() override;
    bool init() override;

  private:
    // Creation steps.
    void loadSpriteSheets();
    void createShaders();
    void createBackground();
    void createInterface();
    void installHooks();
    // False when the teacher cannot be made: the stage has nobody to fight.
    bool createUnits();
    void createBossHPBar();
    void createCounters();
    void createIntro();
    void chargeStamina();

    // The frame, in its order.
    void advanceScript();
    // One step of the script: when its condition holds it is logged, acted on and the state moves on.
    void runStep(int step, float position, float hpFraction);
    void startMusic();
    void useOpeningFlame();
    void healFaintedAllies();
    void updateCost(float dt);
    void refreshStudentsBar();
    void drainTeacher(float dt);
    void spawnEnemies();
    void updateEnemies(float dt);
    void defeatEnemy(FinalStageUnit* enemy);
    void updateAllies(float dt);
    // Ascension 2 (`step` 13) or 3 (`step` 16) of the teacher.
    void teacherAscension(int step);

    // The students bar and the selection.
    void selectUnit(FinalStageUnit* unit);
    void deselect();
    void refreshSelection();
    void setBarEnabled(bool enabled);

    // The player's actions.
    void mainAction();
    void summonUnit(FinalStageUnit* unit);
    void reviveUnit(FinalStageUnit* unit);
    void ascendUnit(FinalStageUnit* unit);
    // Takes `price` cost points, or says why not and takes nothing.
    bool payCost(int price);
    void skillForExoticMatter();
    void skillForItem();
    void useUnitSkill(FinalStageUnit* unit);
    // Whether the protagonist can use a toolbar item now; says why not when he cannot.
    bool protagonistStands();
    // Takes one of `item`, or under free play nothing; says why not when there is none.
    bool payToolbarItem(const std::string& item);
    void useFlameItem();
    void useShieldItem();
    void openContainer();
    void showFadingMessage(const std::string& key);

    // Units whose summon, revive or ascension is under way.
    bool isPending(const FinalStageUnit* unit) const;
    void setPending(FinalStageUnit* unit, bool pending);
    // Shown on the field (standing, fainted or ascending), as opposed to waiting to be called in.
    static bool isOnField(const FinalStageUnit* unit);

    // Fainting and the wipe.
    void onStudentDamaged(engine::EventCustom* event);
    void reviveHara();
    FinalStageUnit* findAlly(const std::string& name) const;
    static bool isStanding(const FinalStageUnit* unit);
    static bool noAllyStands();
    // Shows `unit` standing at `point` with full HP, unless the wipe is done or the ending has begun:
    // from then on nobody gets up again.
    void restoreUnit(FinalStageUnit* unit, const engine::Vec2& point);
    bool mayRestore() const;
    void hitByTeacher(FinalStageUnit* target, bool wipe);
    // The wipe's end: whoever is still up, or about to be, goes down.
    void downEveryAlly();
    void shakeScreen(float duration);
    void createEnemy(const std::string& kind, const engine::Vec2& position, const engine::Vec2& destination);
    float randomLane() const;

    // Clears the unit and projectile lists and the sound history.
    void clear();

    // The ending's set-up and its paths.
    void buildEndingAnimation();
    void buildFaintedFigures();
    void setUpEndingScene();
    // The steps both paths open with, on the cut-scene layer: the cover comes down while the ending
    // scene is set behind it and lifts again; then the animation with the class sliding in, the teacher
    // and his panel.
    std::vector<engine::FiniteTimeAction*> coverActions();
    std::vector<engine::FiniteTimeAction*> revealActions();
    void runDefeatPath();
    // `start` is the music position the ending started at.
    void runScriptedPath(float start);
    // The scripted path from the revival to punch mode.
    std::vector<engine::FiniteTimeAction*> finaleActions();
    void playRevival();
    void playShots();
    void playEndingDialogues();
    void startPunchMode();
    void finishStage();
    void onCutSceneTouchEnded();
    void onFinishTouchEnded();

    // State, in the order the stage keeps it.
    int flowState = 0;
    float elapsedTime = 0.f;
    int cost = 0;
    int costRate = 5;
    float costAccumulator = 0.f;
    int exoticMatter = 0;
    int containedCost = 0;
    float mannequinInterval = 7.f;
    float tentacleInterval = 12.f;
    float lastMannequinTime = 0.f;
    float lastTentacleTime = 0.f;
    int enemyLimit = 15;
    int enemyLevel = 1;
    std::vector<float> lanes;
    bool flowRunning = false;
    bool cutSceneStarted = false;
    bool spawningActive = false;
    bool studentsActive = false;
    bool wipeDone = false;
    bool drainActive = false;
    float haraReviveCooldown = 0.f;
    engine::RefPtr<FinalStageUnit> selectedUnit;
    engine::RefPtr<FinalStageUnit> teacher;
    engine::RefPtr<FinalStageUnit> shujinkou;
    engine::RefPtr<FinalStageUnit> hara;
    engine::RefPtr<FinalStageUnit> nakamura;
    FinalStudentsBar* studentsBar = nullptr;
    Toolbar* toolbar = nullptr;
    MessagesBox* messagesBox = nullptr;
    PauseBox* pauseBox = nullptr;
    engine::Layout* bossHPBar = nullptr;
    engine::DrawNode* bossHPBlink = nullptr;
    engine::DrawNode* bossHPFront = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Label* exoticMatterLabel = nullptr;
    engine::Sprite* costIcon = nullptr;
    engine::Sprite* exoticMatterIcon = nullptr;
    engine::Node* background = nullptr;
    engine::LayerColor* introLayer = nullptr;
    engine::Vec2 savedPosition;
    engine::EventListenerCustom* damagedListener = nullptr;
    // Units whose summon, revive or ascension is under way: a second buy is refused meanwhile.
    std::vector<engine::RefPtr<FinalStageUnit>> pendingUnits;

    // The ending's state.
    bool exitAllowed = false;
    bool punchMode = false;
    bool stageCompleted = false;
    float punchTimeLeft = 3.f;
    engine::LayerColor* cutSceneLayer = nullptr;
    engine::Sprite* endingSprite = nullptr;
    engine::RefPtr<engine::Animation> endingAnimation;
    engine::Sprite* teacherPicture = nullptr;
    engine::Node* faintedLayer = nullptr;
    // (gray figure, colour figure) for each ally, in creation order.
    std::vector<std::pair<engine::Sprite*, engine::Sprite*>> faintedFigures;
    engine::LayerColor* finishLayer = nullptr;
    engine::Sprite* jitterPicture = nullptr;
    engine::Vec2 jitterBase;

    template <typename T, typename... Args>
    friend T* engine::createWithInit(Args&&... args);
};
