// What the battle's interface shows after every change, and the pause, the speed steps, the defeat and
// the paid continue.

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle_ui/characters_bar.h"
#include "battle_ui/messages_box.h"
#include "battle_ui/pause_box.h"
#include "battle_ui/system_info.h"
#include "battle_ui/toolbar.h"
#include "data/game_control.h"
#include "services/audio_manager.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/sprite.h"

namespace {

// The range circle's picture spans a range of 140 at scale 1.
constexpr float kRangeCircleRadius = 140.f;

}  // namespace

// Redraws the interface from the present state, so it has to be called after a change to the
// selection, cost, lives or pause. It also detects defeat: with lives below 1 it pauses the
// director itself.
void Game::updateInterface() {
    GameControl* control = GameControl::getInstance();
    const int exoticMatter = control->getCurrentExoticMatter();
    if (selectedStudent) {
        Student* student = selectedStudent.get();
        if (student->getName() != "nakamura") {
            rangeCircle->setPosition(student->getPosition());
            reorderChild(rangeCircle, student->getLocalZOrder() - 1);
            // The scale is the range divided by the picture's own range, so a range of 210 gives
            // 1.5. The circle is ordered one step below the student so that it lies under them.
            rangeCircle->setScale(student->getRange() / kRangeCircleRadius);
            rangeCircle->setVisible(true);
        } else {
            rangeCircle->setVisible(false);
        }
        // Worked out afresh here because healSelected later relies on it.
        haraAlive = false;
        for (const engine::RefPtr<Student>& other : Student::students) {
            if (other->getName() == "hara" && other->getHP() > 0) haraAlive = true;
        }
        messagesBox->showSelectionBox(student, getCost(), exoticMatter, haraAlive);
    } else {
        rangeCircle->setVisible(false);
        messagesBox->hideSelectionBox();
    }

    systemInfo->setHP(room->lives.asInt());
    // The wave index is shown one higher, so index 0 appears as wave 1.
    systemInfo->setWave(currentWave + 1, waveCount());
    systemInfo->setCost(getCost());
    systemInfo->setMatter(exoticMatter);
    charactersBar->updateCost();

    engine::Director* director = engine::Director::getInstance();
    const bool defeated = room->lives.asInt() < 1;
    if (defeated) {
        dropDraggedCharacter();
        director->pause();
    }
    // The director's pause state alone decides whether the box is seen, so a pause by the player
    // and a defeat share this branch.
    if (director->isPaused()) {
        engine::log("Showing pause box...");
        pauseBox->setVisible(true);
        if (defeated) {
            engine::log("... in defeated mode.");
            // The second argument says whether the gold covers the continue.
            pauseBox->setDefeatedMode(true, control->getCurrentGold() >= control->getContinueCost());
        }
        AudioManager::getInstance()->pauseBattleBackgroundMusic();
    } else {
        pauseBox->setVisible(false);
        AudioManager::getInstance()->resumeBattleBackgroundMusic();
    }
}

// The director has to be switched before the refresh, which reads its state. Resuming with no
// lives left does not last, since updateInterface pauses again.
void Game::togglePause() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isPaused()) {
        engine::log("Resuming game...");
        director->resume();
        toolbar->showPauseButton();
    } else {
        engine::log("Pausing game...");
        director->pause();
        toolbar->showPlayButton();
    }
    updateInterface();
}

// The button goes from Normal to Fast and back, or through Faster as well when acceleration is
// unlocked. From Faster it returns to Normal, so it does not reach Fastest.
void Game::toggleSpeed() {
    const bool fastest = speed == GameSpeed::Faster || speed == GameSpeed::Fastest;
    const bool fastWithoutAcceleration =
        speed == GameSpeed::Fast && !GameControl::getInstance()->isUnlockedAcceleration();
    if (fastest || fastWithoutAcceleration) {
        restoreSpeed();
    } else {
        speedUp();
    }
}

void Game::speedUp() {
    switch (speed) {
        case GameSpeed::Normal:
            speed = GameSpeed::Fast;
            break;
        case GameSpeed::Fast:
            speed = GameSpeed::Faster;
            break;
        case GameSpeed::Faster:
            speed = GameSpeed::Fastest;
            break;
        case GameSpeed::Fastest:
            engine::log("Already at max speed");
            break;
    }
    engine::Director::getInstance()->setTimeScale(timeScaleFor(speed));
    toolbar->showSpeed(speed);
}

// The time scale belongs to the director, not to this scene, so the exits call this before
// leaving.
void Game::restoreSpeed() {
    engine::Director::getInstance()->setTimeScale(1.f);
    speed = GameSpeed::Normal;
    toolbar->showSpeed(GameSpeed::Normal);
}

void Game::continueAfterDefeat() {
    GameControl* control = GameControl::getInstance();
    // A payment that fails ends here, with the defeat and its box unchanged.
    if (!control->addGold(-control->getContinueCost())) return;
    engine::log("Continue after defeated required gold payed, continuing...");
    // The lives must be refilled before the refresh below, which would otherwise find the stage
    // lost and pause it again.
    room->lives = room->maxLives;
    // The representative's HP are the lives, full again.
    if (nakamura) nakamura->setHP(nakamura->getMaxHP(), true);
    continueUsed = true;
    engine::Director::getInstance()->resume();
    // The box goes and the music comes back with the refresh.
    updateInterface();
}
