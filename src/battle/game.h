#pragma once
// The battle scene of a classroom stage. It owns the room, the units on its floor and the battle
// interface, and runs the stage from its intro to one of its ends: cleared (the rewards screen follows),
// left through the pause box, or restarted. A defeat stops the scene in the pause box, where the player
// may pay to continue.
//
// The work is split by concern over several files: creation and entering (game.cpp), waves and the frame
// (game_waves.cpp), the interface refresh, pause, speed and continue (game_interface.cpp), the ways out
// (game_exit.cpp), fainting and the rescue (game_fainting.cpp), touches (game_touches.cpp), commands
// (game_commands.cpp), the scenery, the path and the shader programs (game_scenery.cpp), the intro and
// outro (game_intro.cpp) and the tutorials (game_tutorials.cpp).

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "battle/game_speed.h"
#include "battle_ui/char_box_info.h"
#include "data/restore_info.h"
#include "services/engine/core/ref.h"
#include "services/engine/scene/node.h"

namespace engine {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class EventCustom;
class Layout;
class ProgramState;
class Scene;
class Sprite;
class Touch;
class Event;
}  // namespace engine
class CharactersBar;
class MessagesBox;
class PauseBox;
class Room;
class SpawnLabel;
class Student;
class SystemInfo;
class Teacher;
class Toolbar;
class Zonbie;
struct ZonbieSpawn;

class Game : public engine::Node {
  public:
    // A step of the intro: `delay` seconds of game time after the previous step ran.
    struct TimeTrigger {
        float delay = 0.f;
        std::function<void()> action;
    };

    // The names the battle registers its shader programs under.
    static constexpr const char* kBrightnessProgram = "BrightnessProgram";
    static constexpr const char* kGrayscaleProgram = "GrayscaleProgram";
    static constexpr const char* kBossProgram = "BossProgram";
    // The battle's boxes (confirmations) and its clear-screen fade.
    static constexpr int kBoxZOrder = 2272;
    static constexpr int kClearFadeZOrder = 3136;

    // A record whose wave is -1 starts afresh; 0 or more resumes at that wave.
    static engine::Scene* createScene(const std::string& courseName, const RestoreInfo& record);
    static Game* createWithCourseName(const std::string& courseName, const RestoreInfo& record);
    const char* getTypeName() const override { return "Game"; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void updateTweenAction(float value, const std::string& key) override;

    void startWave(int index);
    void updateInterface();
    void checkTriggers();

    void togglePause();
    void toggleSpeed();
    void speedUp();
    void restoreSpeed();

    void restartStage();
    void goToSelectionScreen();
    void showGameClearScreen();
    void clear();

    // Purely visual flights of a drop to the protagonist; the caller credits the value.
    void addCostDrop(const engine::Vec2& point, int value);
    void addOrbDrop(const engine::Vec2& point, int value);

    void createFadingElements();
    void createFadingElementsBackwards();
    void addTriggers();
    void outroAnimation();
    void createZombiesPath();
    void createBrightnessEffect();
    void createGrayscaleEffect();
    void createBossEffect();
    void setTutorial(int wave);
    void showShieldTutorial();

    // What tests and the runner's reader look at.
    const std::string& getCourseName() const { return courseName; }
    Room* getRoom() const { return room.get(); }
    float getGameTime() const { return gameTime; }
    int getCurrentWave() const { return currentWave; }
    bool isStarted() const { return started; }
    // Whether the wave the stage starts at (or resumes at) is one of the room's; a stage without one leaves
    // for the stage map as it is entered, neither cleared nor paid.
    bool hasWaveToPlay() const;
    bool isFinished() const { return finished; }
    bool isFrozen() const { return frozen; }
    bool isTutorialPaused() const { return tutorialPause; }
    GameSpeed getSpeed() const { return speed; }
    Student* getSelectedStudent() const { return selectedStudent.get(); }
    Zonbie* getTargetedZombie() const { return targetedZombie.get(); }
    const RestoreInfo& getRestorePoint() const { return restorePoint; }
    Toolbar* getToolbar() const { return toolbar; }
    CharactersBar* getCharactersBar() const { return charactersBar; }
    MessagesBox* getMessagesBox() const { return messagesBox; }
    PauseBox* getPauseBox() const { return pauseBox; }
    SystemInfo* getSystemInfo() const { return systemInfo; }
    bool wasContinueUsed() const { return continueUsed; }
    bool didProtagonistFaint() const { return protagonistFainted; }
    bool didStudentFaint() const { return studentFainted; }

  protected:
    Game() = default;
    ~Game() override;
    bool initWithCourseName(const std::string& courseName, const RestoreInfo& record);

  private:
    // Creation steps.
    void loadSpriteSheets();
    void collectStudents();
    void createInterface();
    void createSelectionMarks();
    void restoreFromRecord();
    void seatStudents();

    // The frame, in its order.
    void rotateCircles(float dt);
    void holdForTutorial(bool hold);
    void spawnZombies();
    void studentsAttack(float dt);
    void updateZombies(float dt);
    void zombieReachedEnd(Zonbie* zombie);
    void removeZombie(int index);
    void checkEndOfWave();
    int waveCount() const;
    // The spawns of the wave being fought, or nothing when the room has no such wave.
    const std::vector<ZonbieSpawn>* currentSpawns() const;
    int spawnCountOfCurrentWave() const;
    void flyDropToProtagonist(const engine::Vec2& point, const std::string& frameName);
    // Sets the lives and "nakamura"'s HP with them.
    void setLives(int value);
    int getCost() const;
    void setCost(int value);

    // The protagonist has appeared: the room's guests follow.
    void callGuests();
    // The intro hands over to the battle once; later calls do nothing.
    void handOver();
    void chargeStamina();
    void continueAfterDefeat();
    void onStudentDamaged(engine::EventCustom* event);
    void rescueProtagonist();
    void finishRescue();
    void setGuestsFrozen(bool frozen);

    // Input.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void dropDraggedCharacter();
    void copyOntoSeat(Student* seat, const CharBoxInfo& source);
    void selectStudent(Student* student);
    void deselect();
    void showRefusal(const std::string& key);
    void healSelected();
    void ascendSelected();
    void releaseSelected();
    void skillForExoticMatter();
    void skillForItem();
    void startSelectedSkill();
    bool toolbarItemsAllowed() const;
    // Takes one of `item` unless it is free this time; says why not when it cannot be taken.
    bool payToolbarItem(const char* item, bool free);
    void useFlameItem();
    void useShieldItem();
    void openContainer();
    void installHooks();
    // The first student named `name` on the floor, or nothing.
    Student* findStudent(const std::string& name) const;

    // Presentation.
    void setStudentsOpacity(float value);
    // Every scenery group but the first leaves the scene and the list.
    static void keepFirstGroup(std::vector<std::vector<engine::RefPtr<engine::Sprite>>>& groups);
    void fadeGroups(std::vector<std::vector<engine::RefPtr<engine::Sprite>>>& groups, float value);
    void runTutorial(const std::string& id);
    void showCopyTutorial();
    void showFlameTutorial();
    void showSkillTutorial();
    void buildCopyGuide();
    void buildSkillGuide();
    void pressSkillStudent(Student* student);
    void endSkillTutorial(Student* student);
    void beginGuidedTutorial(const std::string& dialogueKey, int messagesZOrder);
    engine::Layout* addDimmer(const engine::Size& size, const engine::Vec2& position);
    // Adds a part of the running lesson's guide; the lesson's end removes them all.
    void addGuide(engine::Node* node, int zOrder);
    // The tap gesture at a toolbar item and the lesson's box above the floor.
    void addItemGuide(float itemX, const char* boxKey);
    void lowerRaisedStudent();
    void removeGuide();
    void endTutorial();
    // Stops every button of the interface from taking touches once the stage has ended.
    void disableInterface();

    // State, in the order the scene keeps it.
    std::function<void()> tutorialCheck;
    std::string courseName;
    float gameTime = 0.f;
    float waveStartTime = 0.f;
    // Never shown yet: the first fall shows it, however early in the battle.
    float lastDamageBoxTime = -std::numeric_limits<float>::infinity();
    bool tutorialPause = false;
    bool tutorialPauseApplied = false;
    RestoreInfo restorePoint;
    std::function<void()> useSkill;
    int currentWave = 0;
    bool haraAlive = false;
    bool shieldTutorialPending = true;
    bool haraPresent = false;
    bool freeShieldItem = false;
    bool freeFlameItem = false;
    engine::RefPtr<Student> shujinkou;
    engine::RefPtr<Student> nakamura;
    Teacher* teacher = nullptr;
    engine::RefPtr<Room> room;
    int fadingGroupCount = 0;
    std::vector<std::vector<engine::RefPtr<engine::Sprite>>> fadingGroups;
    std::vector<std::vector<engine::RefPtr<engine::Sprite>>> fadingGroupsBackwards;
    engine::Sprite* targetArrow = nullptr;
    PauseBox* pauseBox = nullptr;
    MessagesBox* messagesBox = nullptr;
    Toolbar* toolbar = nullptr;
    CharactersBar* charactersBar = nullptr;
    SpawnLabel* spawnLabel = nullptr;
    SystemInfo* systemInfo = nullptr;
    engine::Sprite* rangeCircle = nullptr;
    engine::Sprite* placementCircle = nullptr;
    engine::RefPtr<Student> selectedStudent;
    engine::RefPtr<Zonbie> targetedZombie;
    std::vector<CharBoxInfo> characterBoxes;
    GameSpeed speed = GameSpeed::Normal;
    engine::RefPtr<engine::ProgramState> brightnessState;
    int nextSpawnIndex = 0;
    engine::Sprite* draggedCharacter = nullptr;
    std::vector<TimeTrigger> triggers;
    float lastTriggerTime = 0.f;
    bool started = false;
    bool finished = false;
    engine::EventListenerCustom* damagedListener = nullptr;
    bool frozen = false;
    bool continueUsed = false;
    bool protagonistFainted = false;
    bool studentFainted = false;

    // The guide of the running guided tutorial (dimmer, gesture, box, focus circles, touch areas) and the
    // student it raised.
    std::vector<engine::RefPtr<engine::Node>> guideNodes;
    engine::RefPtr<Student> raisedStudent;
    // Whether the intro's and the outro's scenery fades have ended: a fade over a single frame delivers
    // its end value on every step, and its end must still run once.
    bool sceneryFadeEnded = false;
    bool sceneryFadeBackwardsEnded = false;
};
