// The battle's frame: the game time, the intro's steps, spawning, the students' attacks, the zombies'
// walk, their removal with its rewards, the room's lives and the end of each wave.

#include <cstdlib>

#include "battle/game.h"
#include "battle/projectiles.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle/teacher.h"
#include "battle/zonbie.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/spawn_label.h"
#include "battle_ui/system_info.h"
#include "battle_ui/visual_extras.h"
#include "data/game_control.h"
#include "services/audio_manager.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/log.h"
#include "services/engine/render/program_state.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/sprite.h"

namespace {

constexpr float kBossSpawnSoundDelay = 2.f;
constexpr float kZombieAppearedOffsetX = -120.f;
constexpr float kTargetArrowHeight = 75.f;
constexpr float kHaraRestSeconds = 10.f;
// Compared with a roll of 0 to 99, so the rolls 0 and 1 win.
constexpr int kOrbChancePercent = 2;

}  // namespace

int Game::waveCount() const {
    return static_cast<int>(room->waves.size());
}

// Null while no wave of the room is current. The pointer leads into the room's own list and is
// meant for use within the call.
const std::vector<ZonbieSpawn>* Game::currentSpawns() const {
    return currentWave >= 0 && currentWave < waveCount() ? &room->waves[currentWave] : nullptr;
}

int Game::spawnCountOfCurrentWave() const {
    const std::vector<ZonbieSpawn>* spawns = currentSpawns();
    return spawns ? static_cast<int>(spawns->size()) : 0;
}

int Game::getCost() const {
    return room->cost.asInt();
}

void Game::setCost(int value) {
    room->cost = value;
}

// Room and nakamura carry the same number, so lives should be changed here. The value may drop
// below zero; update brings the room's count back to 0 later in the frame.
void Game::setLives(int value) {
    room->lives = value;
    if (nakamura) nakamura->setHP(value, true);
}

// Resets the wave's clock and spawn index, runs or schedules its tutorials, then saves a restore
// point, so a resumed battle has the state from the start of a wave and not from its middle.
void Game::startWave(int index) {
    currentWave = index;
    waveStartTime = gameTime;
    nextSpawnIndex = 0;
    spawnLabel->showWave(index + 1);
    setTutorial(index + 1);

    restorePoint.course_id = room->id;
    restorePoint.wave_number = index;
    restorePoint.current_cost = getCost();
    restorePoint.nakamura_hp = room->lives.asInt();
    restorePoint.continue_used = continueUsed;
    restorePoint.shujinkou_fainted = protagonistFainted;
    restorePoint.student_fainted = studentFainted;
    restorePoint.cost_multiplier = Student::cost_multiplier;
    restorePoint.students.clear();
    for (const engine::RefPtr<Student>& student : Student::students) {
        // Generic seats are left out of the saved list, which holds just the seats taken by a
        // named character.
        if (student->getName() == "generic") continue;
        const engine::Vec2 cell = student->getCell();
        restorePoint.students.push_back(RestoreInfo::StudentState{student->getName(), student->getHP(),
                                                                  student->getLevel(), cell.x, cell.y});
    }
    GameControl::getInstance()->saveRestoreInfo(restorePoint);
}

// Ends the intro and starts the battle once; repeated calls do nothing, so stamina is not charged
// twice.
void Game::handOver() {
    if (started) return;
    started = true;
    // Must come before startWave, which takes the game time as the start of the wave.
    gameTime = 0.f;
    currentWave = 0;
    startWave(0);
    chargeStamina();
}

void Game::chargeStamina() {
    GameControl* control = GameControl::getInstance();
    const int cost = control->getStaminaCost(room->id);
    control->addStamina(-cost, false);
    engine::log("++++++++++ %i STAMINA CHARGED ++++++++++", cost);
}

void Game::checkTriggers() {
    // The list is a stack whose last entry is next, so steps must be stored in reverse. A delay
    // counts from the previous step: after a step at 3, a delay of 5 is due at 8. One step runs
    // per frame.
    if (triggers.empty() || triggers.back().delay > gameTime - lastTriggerTime) return;
    lastTriggerTime = gameTime;
    // Taken off first: the step may install more.
    std::function<void()> action = std::move(triggers.back().action);
    triggers.pop_back();
    if (action) action();
}

// The frame, in its order: the tutorial's own check, the hold, time, the target arrow, the intro's
// steps; then, once the battle runs, projectiles, spawns, attacks, the zombies and the end of the wave.
void Game::update(float dt) {
    if (tutorialCheck) {
        rotateCircles(dt);
        // Copied: the check may end the tutorial and clear itself.
        std::function<void()> check = tutorialCheck;
        check();
    }
    // Returning before the time is advanced stops spawns, triggers and waves together, with no
    // need to correct their clocks afterwards.
    if (tutorialPause) {
        holdForTutorial(true);
        return;
    }
    if (tutorialPauseApplied) holdForTutorial(false);

    gameTime += dt;
    if (teacher) teacher->updateAnimation(dt);
    if (targetedZombie) {
        targetArrow->setPosition(targetedZombie->getPositionX(),
                                 targetedZombie->getPositionY() + kTargetArrowHeight);
        targetArrow->setVisible(true);
    } else {
        targetArrow->setVisible(false);
    }
    checkTriggers();
    // The steps of the intro and outro are run above this line, so they go on while the fighting
    // below is off.
    if (!started || finished) return;

    rotateCircles(dt);
    advanceProjectiles(dt);
    // Spawning precedes the attacks, and the attacks precede the walk, so a zombie killed this
    // frame does not also take its step to the end.
    spawnZombies();
    studentsAttack(dt);
    updateZombies(dt);
    if (room->lives.asInt() < 1) room->lives = 0;
    checkEndOfWave();
    updateInterface();
}

// Repeated on each held frame, so newcomers are held too. The battle node itself is left running
// because the lessons' delays are its actions.
void Game::holdForTutorial(bool hold) {
    auto holdNode = [hold](engine::Node* node) { hold ? node->pause() : node->resume(); };
    for (const engine::RefPtr<Student>& student : Student::students) student->setStudentPaused(hold);
    for (const engine::RefPtr<Zonbie>& zombie : Zonbie::zonbies) holdNode(zombie.get());
    if (teacher) holdNode(teacher);
    tutorialPauseApplied = hold;
}

void Game::rotateCircles(float dt) {
    // One turn in 6 seconds: a frame of 0.5 seconds turns a circle by 30 degrees.
    const float degrees = dt * 60.f;
    if (rangeCircle->isVisible()) rangeCircle->setRotation(rangeCircle->getRotation() + degrees);
    if (placementCircle->isVisible()) placementCircle->setRotation(placementCircle->getRotation() + degrees);
    if (!draggedCharacter) return;
    const int index = draggedCharacter->getTag() - 1;
    if (index < 0 || index >= static_cast<int>(characterBoxes.size())) return;
    const bool affordable = getCost() >= characterBoxes[index].cost;
    engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();
    engine::ShaderProgram* program = programs->getProgram(
        affordable ? engine::ShaderProgramCache::kPositionTextureColorNoMVP : kGrayscaleProgram);
    engine::ProgramState* current = draggedCharacter->getProgramState();
    // A new state is made when the program has to change, not on each frame of the drag.
    if (program && (!current || current->getProgram() != program)) {
        draggedCharacter->setProgramState(engine::ProgramState::create(program));
        if (!affordable) draggedCharacter->setBlendFunc(engine::BlendMode::NonPremultiplied);
    }
}

void Game::spawnZombies() {
    const std::vector<ZonbieSpawn>* spawns = currentSpawns();
    if (!spawns) return;
    AudioManager* audio = AudioManager::getInstance();
    // Several zombies can be due in one long frame, hence the loop. It stops at the first one not
    // yet due, so a wave must be sorted by time. In a wave begun at 30, a zombie with time 4
    // appears once the game time passes 34.
    while (nextSpawnIndex < static_cast<int>(spawns->size()) &&
           (*spawns)[nextSpawnIndex].time < gameTime - waveStartTime) {
        const std::string kind = (*spawns)[nextSpawnIndex].name;
        // Advanced before the creation, so a kind that cannot be created is skipped and not tried
        // again in each frame.
        ++nextSpawnIndex;
        Zonbie* zombie = Zonbie::createWithParentLayer(this, kind, room->pathPoints, engine::Vec2(-1.f, -1.f),
                                                       engine::Vec2(-1.f, -1.f), false);
        if (!zombie) continue;
        const std::pair<float, float> balance = room->getZombieBalancing(currentWave, kind);
        zombie->setAttackMultiplier(balance.first);
        zombie->setDefenseMultiplier(balance.second);
        addChild(zombie);
        Zonbie::zonbies.push_back(zombie);
        audio->playSoundEffect(SoundEffect::SpawnZombie, gameTime);
        if (zombie->isBoss()) {
            const float bossTime = gameTime + kBossSpawnSoundDelay;
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(kBossSpawnSoundDelay), engine::CallFunc::create([bossTime] {
                     AudioManager::getInstance()->playSoundEffect(SoundEffect::BossSpawn, bossTime);
                 })}));
        }
        VisualExtras::addOnomatopoeia(
            this, Onomatopoeia::ZombieAppeared,
            engine::Vec2(zombie->getPositionX() + kZombieAppearedOffsetX, zombie->getPositionY()), 1.f, true);
    }
}

void Game::studentsAttack(float dt) {
    Zonbie* marked = targetedZombie.get();
    // By index: a callback of an attack may change the list, which would leave an iterator dangling.
    for (size_t i = 0; i < Student::students.size(); ++i) {
        Student* student = Student::students[i].get();
        // Handing over resets the game time, so this student holds back for the first 10 seconds
        // of the battle.
        if (student->is("hara") && gameTime < kHaraRestSeconds) continue;
        student->attack(dt, marked, gameTime);
    }
}

// Applies lasting damage first, then moves the survivors. Both a kill and an arrival end in
// removeZombie, which erases the entry and moves the next zombie to the same index, so the index
// grows just for those that stay.
void Game::updateZombies(float dt) {
    for (size_t i = 0; i < Zonbie::zonbies.size();) {
        // Keeps the zombie alive through this pass although removeZombie takes it out of the list
        // and the scene.
        engine::RefPtr<Zonbie> zombie = Zonbie::zonbies[i];
        zombie->dotDamage(dt);
        zombie->updateDamagedEffect(dt);
        if (zombie->getHP() > 0) {
            if (zombie->move(dt, gameTime)) {
                ++i;
                continue;
            }
            zombieReachedEnd(zombie.get());
        }
        removeZombie(static_cast<int>(i));
    }
}

void Game::zombieReachedEnd(Zonbie* zombie) {
    const int damage = zombie->getReachDamage();
    const int lives = room->lives.asInt();
    bool otherAlive = false;
    for (const engine::RefPtr<Zonbie>& other : Zonbie::zonbies) {
        if (other.get() != zombie && other->getHP() > 0) otherAlive = true;
    }
    // The lesson needs a threat to shield against: a zombie still to spawn or another one alive.
    // For the last zombie of a wave the damage is applied as usual.
    const bool moreToCome = nextSpawnIndex < spawnCountOfCurrentWave() || otherAlive;
    // With 2 lives and a damage of 3 the class would fall, so the lesson leaves 1 life instead.
    // This happens once, because the lesson clears the pending flag.
    if (lives - damage < 1 && shieldTutorialPending && moreToCome) {
        setLives(1);
        showShieldTutorial();
    } else {
        setLives(lives - damage);
        messagesBox->showDamageBox("nakamura");
        AudioManager::getInstance()->playSoundEffect(SoundEffect::NakamuraDamaged, gameTime);
    }
}

void Game::removeZombie(int index) {
    engine::RefPtr<Zonbie> zombie = Zonbie::zonbies[index];
    // Lets go of the mark, so the arrow is hidden at the next update and the students no longer
    // get this zombie as their first target.
    if (targetedZombie == zombie) targetedZombie.reset();
    const engine::Vec2 point = zombie->getPosition();
    VisualExtras::addOnomatopoeia(this, Onomatopoeia::ZombieKilled, point, 1.f, true);
    AudioManager* audio = AudioManager::getInstance();
    audio->playSoundEffect(SoundEffect::ZombieDefeated, gameTime);
    // The fraction is dropped: a cost of 25 with a multiplier of 1.5 pays 37.
    const int reward = static_cast<int>(zombie->getCost() * room->costRewardMultiplier);
    addCostDrop(point, reward);
    setCost(getCost() + reward);
    if (lrand48() % 100 < kOrbChancePercent) {
        addOrbDrop(point, 1);
        audio->playSoundEffect(SoundEffect::ExoticMatterDrop, gameTime);
        GameControl* control = GameControl::getInstance();
        control->addExoticMatter(1);
        systemInfo->setMatter(control->getCurrentExoticMatter());
    }
    // Zeroed without the hit flash: it leaves the floor now.
    zombie->damageByDot(zombie->getHP());
    zombie->removeFromParent();
    // Last, because `index` must stay valid until here; updateZombies counts on exactly this one
    // entry disappearing.
    Zonbie::zonbies.erase(Zonbie::zonbies.begin() + index);
}

void Game::checkEndOfWave() {
    // A wave is over when its zombies have all been spawned and removed and the room still has
    // lives. A lost room stays in its wave.
    if (finished || nextSpawnIndex < spawnCountOfCurrentWave() || !Zonbie::zonbies.empty() ||
        room->lives.asInt() <= 0) {
        return;
    }
    engine::log("No Zombies remaining from wave %i.", currentWave);
    if (currentWave < waveCount() - 1) {
        startWave(currentWave + 1);
        return;
    }
    // Set before the outro so that update skips the fighting from the next frame on; late
    // callbacks such as the one in copyOntoSeat read it as well.
    finished = true;
    restoreSpeed();
    outroAnimation();
}

// The drop is just a picture: removeZombie adds the reward itself, so the player has it before the
// coin arrives.
void Game::addCostDrop(const engine::Vec2& point, int /*value*/) {
    flyDropToProtagonist(point, "Interface/currency/cost.png");
}

void Game::addOrbDrop(const engine::Vec2& point, int /*value*/) {
    flyDropToProtagonist(point, "Interface/currency/exotic_matter.png");
}

void Game::flyDropToProtagonist(const engine::Vec2& point, const std::string& frameName) {
    // Without the protagonist the drop's target is its own starting point.
    const engine::Vec2 to = shujinkou ? shujinkou->getPosition() : point;
    VisualExtras::lootFunction(this, point, to, frameName, nullptr);
}
