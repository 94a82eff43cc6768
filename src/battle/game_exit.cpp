// The three ways out of a stage: cleared into the rewards screen, back to the stage map, restarted.

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle_ui/pause_box.h"
#include "data/game_control.h"
#include "progression/reward.h"
#include "progression/room_cleared_info.h"
#include "progression/stage_map_route.h"
#include "services/audio_manager.h"
#include "services/confirmation_box.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/scene.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"

namespace {

// Takes the player out of the battle scene, and calls clear before another scene takes over.
// showGameClearScreen turns the flags gathered during the fight into a RoomClearedInfo, has the
// rewards scene made from it and switches to that scene after a fade. The two exits from the pause
// menu also set the time scale back to 1 and resume the director, because the director outlives
// this scene and would carry its pause and speed into the next one.
constexpr float kClearFadeSeconds = 2.f;

const char* conditionText(bool met) {
    return met ? "Completed" : "Failed";
}

}  // namespace

void Game::showGameClearScreen() {
    RoomClearedInfo info;
    info.course_id = room->id;
    info.stage_number = room->roomNumber;
    info.remaining_cost = getCost();
    for (const engine::RefPtr<Student>& student : Student::students) {
        const std::string& key = student->getName();
        // Only students fixed to the room are listed for the rewards; nakamura and the generic
        // ones are left out even when fixed.
        if (student->getIsFixed() && key != "nakamura" && key != "generic") info.characters.push_back(key);
    }
    info.no_continues = !continueUsed;
    info.shujinkou_not_fainted = !protagonistFainted;
    // Compares only the lives left at the end, so lives lost and then refilled by a paid continue
    // do not by themselves rule this condition out; no_continues records the continue separately.
    info.nakamura_full_hp = nakamura && room->lives.asInt() == nakamura->getMaxHP();
    info.no_students_fainted = !studentFainted;
    engine::log("Game Cleared");
    engine::log("- Nakamura full hp? %s", conditionText(info.nakamura_full_hp));
    engine::log("- No continues used? %s", conditionText(info.no_continues));
    engine::log("- No students fained? %s", conditionText(info.no_students_fainted));
    engine::log("- Shujinkou didn't faint? %s", conditionText(info.shujinkou_not_fainted));

    engine::Layout* fade = engine::Layout::create();
    fade->setContentSize(engine::Size(640.f, 1136.f));
    fade->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    fade->setBackGroundColor(engine::Color3B(0, 0, 0));
    // The layer takes touches from the start, while still transparent, so the battle below gets
    // none during the fade.
    fade->setTouchEnabled(true);
    fade->setSwallowTouches(true);
    fade->setCascadeOpacityEnabled(true);
    fade->setOpacity(0);
    addChild(fade, kClearFadeZOrder);

    // The rewards are granted and saved as the rewards screen is made; only then does the restore point
    // go, so a kill during the fade loses neither the clear nor what it pays.
    engine::RefPtr<engine::Scene> rewards(Reward::createScene(info));
    GameControl::getInstance()->deleteRestoreInfo();
    // The callback holds its own reference to the rewards scene, which keeps it alive for the two
    // seconds before the director takes it over.
    fade->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kClearFadeSeconds), engine::CallFunc::create([this, rewards] {
             clear();
             if (rewards) engine::Director::getInstance()->replaceScene(rewards.get());
         })}));
}

void Game::goToSelectionScreen() {
    GameControl::getInstance()->deleteRestoreInfo();
    pause();
    restoreSpeed();
    clear();
    engine::Director::getInstance()->resume();
    AudioManager::getInstance()->unloadAudioFiles();
    goToStageMap();
}

// Permission to start the stage is asked before anything is torn down, so a refusal leaves the
// paused battle as it was. The new scene gets a default RestoreInfo instead of saved progress.
void Game::restartStage() {
    GameControl* control = GameControl::getInstance();
    if (!control->mayStartStage(room->id)) {
        engine::log("No more stamina");
        ConfirmationBox* box = ConfirmationBox::createWithMessage(
            LanguageManager::getInstance()->getStringForKey("out_of_time_seeds"), true, "", "");
        if (box) {
            PauseBox* menu = pauseBox;
            // Confirming the message brings the pause menu back. If the box could not be made, the
            // menu is restored at once, so the player is not left without it.
            box->onConfirm = [menu] { menu->restoreBox(); };
            addChild(box, kBoxZOrder);
        } else {
            pauseBox->restoreBox();
        }
        return;
    }
    pause();
    restoreSpeed();
    clear();
    AudioManager::getInstance()->stopBattleBackgroundMusic();
    engine::Director::getInstance()->resume();
    engine::Director::getInstance()->replaceScene(createScene(courseName, RestoreInfo()));
}
