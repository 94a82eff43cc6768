// Creating the battle scene, entering and leaving it, and clearing its unit lists.

#include "battle/game.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_units.h"
#include "battle/obstacle.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle/teacher.h"
#include "battle/zonbie.h"
#include "battle_ui/characters_bar.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/onomatopoeia.h"
#include "battle_ui/pause_box.h"
#include "battle_ui/spawn_label.h"
#include "battle_ui/system_info.h"
#include "battle_ui/toolbar.h"
#include "data/game_control.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/event/event_listener.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/user_default.h"

namespace {

// Units get this minus their y as z-order, so those lower on the screen are drawn in front: a
// student in the bottom row at y 336 gets 800, one a row higher at y 448 gets 688.
constexpr int kUnitZOrder = 1136;
constexpr int kSeatCount = 5;
// A resumed stage and the intro leave the seated bodies and the teacher faint behind the astral room.
constexpr uint8_t kFadedBodyOpacity = 76;
constexpr uint8_t kObstacleOpacity = 200;
constexpr int kMinimumResumedProtagonistHP = 10;
// Compared with a strict less-than in onEnter, so room 25 still plays track 1 and room 26 already
// plays track 2.
constexpr int kLastOriginalMusicRoom = 26;

const char* const kSpriteSheets[] = {
    "spritemaps/OthersSpriteMap-0001.plist",
    "spritemaps/InterfaceSpriteMap-0001.plist",
    "spritemaps/PortraitsSpriteMap-0001.plist",
    "spritemaps/CutsSpriteMap-0001.plist",
};
const char* const kUnitSpriteSheets[] = {
    "spritemaps/StudentsSpriteMap-0001.plist",
    "spritemaps/StudentsSpriteMap-0002.plist",
    "spritemaps/ZombiesSpriteMap-0001.plist",
    "spritemaps/TeachersSpriteMap-0001.plist",
};

// The flags passed in turn true when something went wrong, so a log line asking whether nobody
// fainted answers "Failed" for true.
const char* flagText(bool failed) {
    return failed ? "Failed" : "Active";
}

// A restore entry names a seat by its grid cell; anything off the 5 x 5 grid is not a seat.
bool isSeat(float x, float y) {
    auto onGrid = [](float value) {
        // Cells 0 to 4 pass; -1, 5 and a fraction such as 2.5 do not, and neither does NaN, which
        // fails every comparison.
        return value >= 0.f && value < kSeatCount && value == std::floor(value);
    };
    return onGrid(x) && onGrid(y);
}

// The student a restore entry stands for: the one on its seat when it bears the entry's name, else a new
// one seated there. Nothing (logged) for an entry off the grid, a seat that holds someone else, or a
// name that is no student: the record was not written for this room.
Student* restoredStudent(const RestoreInfo::StudentState& state) {
    if (!isSeat(state.x, state.y)) {
        engine::log("Game: restore entry '%s' at (%f, %f) is off the seats; skipped", state.name.c_str(),
                    state.x, state.y);
        return nullptr;
    }
    const engine::Vec2 cell(state.x, state.y);
    const auto seated =
        std::find_if(Student::students.begin(), Student::students.end(),
                     [&cell](const engine::RefPtr<Student>& s) { return s->getCell() == cell; });
    if (seated != Student::students.end()) {
        if ((*seated)->getName() == state.name) return seated->get();
        engine::log("Game: restore entry '%s' at (%f, %f): the seat holds '%s'; skipped", state.name.c_str(),
                    state.x, state.y, (*seated)->getName().c_str());
        return nullptr;
    }
    Student* student = Student::createWithName(state.name, cell, false, 0);
    if (!student) {
        engine::log("Game: restore entry '%s' at (%f, %f) names no student; skipped", state.name.c_str(),
                    state.x, state.y);
    }
    return student;
}

}  // namespace

// Returns null when the battle cannot be set up, so callers must check before showing the scene;
// otherwise the scene holds the game as its child.
engine::Scene* Game::createScene(const std::string& courseName, const RestoreInfo& record) {
    Game* game = createWithCourseName(courseName, record);
    if (!game) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(game);
    return scene;
}

Game* Game::createWithCourseName(const std::string& courseName, const RestoreInfo& record) {
    Game* game = new Game();
    if (!game->initWithCourseName(courseName, record)) {
        // Nothing else owns the object yet, so a failed set-up deletes it directly. On success
        // autorelease gives up the creator's reference, and the caller has to add the game to a
        // parent or retain it.
        delete game;
        return nullptr;
    }
    game->autorelease();
    return game;
}

// Defined here because the header only forward-declares the classes behind the RefPtr members, and
// releasing those needs the full types.
Game::~Game() = default;

// The order of the steps matters. The room comes first because it names the teacher and supplies
// the cost; the students are collected before the interface, which is built from their boxes; the
// scenery groups exist before a restore trims them; and the restore runs before the seats are
// filled.
bool Game::initWithCourseName(const std::string& name, const RestoreInfo& record) {
    if (!Node::init()) return false;
    setContentSize(engine::Director::getInstance()->getWinSize());
    courseName = name;
    engine::log("Game Scene: Course Name -> %s.", courseName.c_str());
    restorePoint = record;
    // The multiplier is static and so outlives a battle. A resumed stage puts its recorded value
    // back before the copy costs are read; a fresh start, with wave -1, leaves the current value
    // alone.
    if (record.wave_number >= 0 && record.cost_multiplier != Student::cost_multiplier) {
        Student::cost_multiplier = record.cost_multiplier;
        engine::log("Restored Dark Matter cost multiplier -> (%f)", Student::cost_multiplier);
    }
    loadSpriteSheets();
    room = Room::createWithID(courseName);
    teacher = Teacher::createWithName(room->teacherName, engine::Vec2(320.f, 1011.f), 150.f);
    if (teacher) addChild(teacher, static_cast<int>(kUnitZOrder - teacher->getPositionY()));
    createFadingElements();
    collectStudents();
    createBrightnessEffect();
    createGrayscaleEffect();
    createBossEffect();
    createInterface();
    createSelectionMarks();
    // Only a fresh start gets the intro steps and the first tutorial; a resumed stage rebuilds its
    // recorded state, and onEnter then starts the wave.
    if (record.wave_number < 0) {
        addTriggers();
        setTutorial(0);
    } else {
        restoreFromRecord();
    }
    seatStudents();
    updateInterface();
    started = false;
    shieldTutorialPending = engine::UserDefault::getInstance()->getBoolForKey("show_shield_tutorial", true);
    createZombiesPath();
    toolbar->setContainerVisible(GameControl::getInstance()->isUnlockedContainer());
    return true;
}

// The cache adds a sheet only once.
void Game::loadSpriteSheets() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSpriteSheets) frames->addSpriteFramesWithFile(sheet);
    const std::string onomatopoeia = onomatopoeiaSheetPath();
    engine::log("SpriteMAPNAME: %s", onomatopoeia.c_str());
    frames->addSpriteFramesWithFile(onomatopoeia);
    for (const char* sheet : kUnitSpriteSheets) frames->addSpriteFramesWithFile(sheet);
}

// Sorts the students present before the seats are filled, so no "generic" one gets a box. The
// protagonist and "nakamura" are kept as members and stay out of the bar, while "hara" gets a box
// like the others and also sets a flag.
void Game::collectStudents() {
    for (const engine::RefPtr<Student>& student : Student::students) {
        const std::string& key = student->getName();
        if (key == "shujinkou") {
            shujinkou = student;
        } else if (key == "nakamura") {
            nakamura = student;
        } else {
            characterBoxes.push_back(CharBoxInfo{key, student->getCopyCost()});
        }
        if (key == "hara") haraPresent = true;
    }
}

void Game::createInterface() {
    // The interface members are plain pointers; being children of the game is what keeps them
    // alive.
    systemInfo = SystemInfo::create();
    addChild(systemInfo, 10);
    spawnLabel = SpawnLabel::create();
    // At 1226 the spawn label and the pause box lie above the bars at 1136 but below the
    // confirmation boxes at kBoxZOrder, 2272.
    addChild(spawnLabel, 1226);
    charactersBar = CharactersBar::create(characterBoxes, room->cost);
    addChild(charactersBar, kUnitZOrder);
    toolbar = Toolbar::create();
    addChild(toolbar, kUnitZOrder);
    pauseBox = PauseBox::create(false);
    pauseBox->setVisible(false);
    addChild(pauseBox, 1226);
    messagesBox = MessagesBox::create();
    messagesBox->setPosition(0.f, 180.f);
    addChild(messagesBox, kUnitZOrder);
    messagesBox->disableRessing(!haraPresent);
    installHooks();
    toolbar->updateItems(-1);

    engine::EventListenerTouchOneByOne* touchListener = engine::EventListenerTouchOneByOne::create();
    // A touch for which onTouchBegan returns true goes no further, so listeners behind this one do
    // not see it.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) {
        onTouchMoved(touch, event);
    };
    touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    touchListener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener, this);
}

void Game::createSelectionMarks() {
    rangeCircle = engine::Sprite::createShowingFrame("Interface/magic_circle.png");
    rangeCircle->setVisible(false);
    addChild(rangeCircle);
    placementCircle = engine::Sprite::createShowingFrame("Interface/magic_circle.png");
    placementCircle->setScale(0.75f);
    placementCircle->setVisible(false);
    addChild(placementCircle);

    // The holder is made and added even when the arrow's frame is missing, so it can be moved and
    // shown without a null check.
    targetArrow = engine::Sprite::create();
    targetArrow->setVisible(false);
    // The holder follows the marked zombie every frame; the picture inside it bobs.
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("Interface/down_arrow.png")) {
        arrow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Up 25 points and down 25 again in 0.8 s: the two moves cancel out, so the arrow never
        // drifts from its holder.
        arrow->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::MoveBy::create(0.4f, engine::Vec2(0.f, 25.f)),
                                      engine::MoveBy::create(0.4f, engine::Vec2(0.f, -25.f))})));
        targetArrow->addChild(arrow);
    }
    addChild(targetArrow, kUnitZOrder);
}

void Game::restoreFromRecord() {
    engine::log("Restoring from wave: %i", restorePoint.wave_number);
    // The astral look at once.
    keepFirstGroup(fadingGroups);
    setCost(restorePoint.current_cost);
    continueUsed = restorePoint.continue_used;
    protagonistFainted = restorePoint.shujinkou_fainted;
    studentFainted = restorePoint.student_fainted;
    engine::log("Stage Restored");
    engine::log("- No continues used so far? %s", flagText(continueUsed));
    engine::log("- No students fained so far? %s", flagText(studentFainted));
    engine::log("- Shujinkou didn't faint so far? %s", flagText(protagonistFainted));
    for (const RestoreInfo::StudentState& state : restorePoint.students) {
        Student* student = restoredStudent(state);
        // A rejected entry costs only that student; the rest of the record is still restored.
        if (!student) continue;
        student->setLevel(state.ascension_level, false);
        student->showAstralBody(nullptr, false);
        // The recorded HP is set after the level and the astral body, so it stands whatever those
        // two steps did to the value.
        student->setHP(state.hp, false);
        engine::log("Student: %s, current hp ratio: %f, SET hp: %i ", student->getName().c_str(),
                    student->getHPRatio(), state.hp);
    }
    // The representative's health is the lives, whatever her own entry said.
    setLives(restorePoint.nakamura_hp);
    // A protagonist recorded with 3 HP resumes with 10, while one with 45 keeps 45.
    if (shujinkou) shujinkou->setHP(std::max(shujinkou->getHP(), kMinimumResumedProtagonistHP), true);
    if (teacher) teacher->setOpacity(kFadedBodyOpacity);
}

void Game::seatStudents() {
    // Asks for a "generic" student on each of the 25 cells, after any restore: restoredStudent
    // skips an entry whose seat holds another name, so filling the seats earlier would lose
    // recorded students.
    for (int y = 0; y < kSeatCount; ++y) {
        for (int x = 0; x < kSeatCount; ++x) {
            Student::createWithName("generic", engine::Vec2(static_cast<float>(x), static_cast<float>(y)),
                                    false, 0);
        }
    }
    // Students enter the scene here, through the shared list, whether they came with the room, the
    // record or the loop above.
    for (const engine::RefPtr<Student>& student : Student::students) {
        addChild(student.get(), static_cast<int>(kUnitZOrder - student->getPositionY()));
    }
    for (const engine::RefPtr<Obstacle>& obstacle : Obstacle::obstacles) {
        obstacle->setOpacity(kObstacleOpacity);
        // The extra 1 puts an obstacle just behind a unit at the same height: at y 336 it gets 799
        // against the unit's 800.
        addChild(obstacle.get(), static_cast<int>(kUnitZOrder - obstacle->getPositionY() - 1));
    }
}

void Game::onEnter() {
    Node::onEnter();
    engine::log("Stage '%s' entered.", room->id.c_str());
    if (room->roomNumber < kLastOriginalMusicRoom) {
        engine::log("Playing original BGM");
        AudioManager::getInstance()->playBattleBackgroundMusic(1);
    } else {
        engine::log("Playing alternative BGM");
        AudioManager::getInstance()->playBattleBackgroundMusic(2);
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    damagedListener = engine::EventListenerCustom::create(
        Student::kDamagedEvent, [this](engine::EventCustom* event) { onStudentDamaged(event); });
    // A fixed-priority listener is not tied to a node, and its callback captures this game, so
    // onExit has to remove it before the game goes away.
    dispatcher->addEventListenerWithFixedPriority(damagedListener, 1);
    scheduleUpdate();

    const int wave = restorePoint.wave_number;
    if (!hasWaveToPlay()) {
        // Nothing to fight: such a stage must neither count as cleared nor pay.
        engine::log("Game: room '%s' has no wave %i to play (it has %i); leaving to the stage map",
                    courseName.c_str(), std::max(wave, 0), waveCount());
        goToSelectionScreen();
        return;
    }
    // A fresh stage stops here with started still false; the intro's triggers lead into the
    // battle.
    if (wave < 0) return;
    // Set before startWave, as the resumed battle has no intro to hand it over.
    started = true;
    for (const engine::RefPtr<Student>& student : Student::students) {
        student->showAstralAura();
        if (engine::Sprite* body = student->getPhysicalSprite()) body->setOpacity(kFadedBodyOpacity);
    }
    startWave(wave);
}

bool Game::hasWaveToPlay() const {
    // A fresh start's -1 counts as wave 0, so the room needs at least one wave. With three waves,
    // a record at 2 can be played and one at 3 cannot.
    return std::max(restorePoint.wave_number, 0) < waveCount();
}

void Game::onExit() {
    if (damagedListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(damagedListener);
        // Cleared so that a second exit does not remove the same listener again; onEnter makes a
        // new one.
        damagedListener = nullptr;
    }
    Node::onExit();
}

// Empties the lists shared by all battles, which would otherwise carry this battle's units into
// the next. The selection and the target hold references of their own, so they are released too,
// and the frame update stops because its units are gone.
void Game::clear() {
    AudioManager::getInstance()->clearSoundEffectsHistory();
    clearBattleUnits();
    selectedStudent.reset();
    targetedZombie.reset();
    // The room itself goes with the scene: the characters bar reads its cost until then.
    unscheduleUpdate();
}
