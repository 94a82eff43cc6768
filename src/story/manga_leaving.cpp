// The reader's two ways out, each through the loading hub: on to what the caller asked for once the
// chapter is read, or back to the stage map. Whichever comes first wins.

#include "app/loading_scene.h"
#include "data/game_control.h"
#include "progression/stage_map_route.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/user_default.h"
#include "story/manga.h"

namespace {

constexpr const char* kIntroRead = "intro_read";

}  // namespace

bool Manga::isNewManga() const {
    return info_.position > GameControl::getInstance()->getLastCompletedManga();
}

std::string Manga::markAsRead() {
    GameControl* game = GameControl::getInstance();
    game->updateLastCompletedManga(info_.position);
    const std::string& character = info_.characterName;
    if (!game->isUnlockableCharacter(character) || game->isUnlockedCharacter(character)) return "";
    game->unlockCharacter(character);
    return character;
}

bool Manga::takeLeave() {
    if (!leavingAllowed_) return false;
    leavingAllowed_ = false;
    return true;
}

void Manga::startAction() {
    if (!takeLeave()) return;
    const bool wasNew = intro_ || isNewManga();
    std::string unlocked;
    if (intro_) {
        engine::UserDefault::getInstance()->setBoolForKey(kIntroRead, true);
    } else {
        unlocked = markAsRead();
    }
    // The battle does not refuse a stage it cannot charge for, so a chapter that leads on to one checks
    // the stamina here; the chapter itself stays read either way.
    const bool testStamina = !stageName_.empty() && (wasNew || !unlocked.empty());
    // The reader may be gone by the time the profile is closed: the way on keeps its own copies.
    Continuation goOn = [stageName = stageName_, onStart = onStart_, testStamina] {
        goOnAfterReading(stageName, testStamina, onStart);
    };
    if (unlocked.empty()) {
        goOn();
    } else {
        showUnlockedProfile(unlocked, goOn);
    }
}

void Manga::showUnlockedProfile(const std::string& character, Continuation closed) {
    // The profile screen is not in the game yet; until it is, the reader goes on as when it is closed.
    (void)character;
    closed();
}

void Manga::goOnAfterReading(const std::string& stageName, bool testStamina, Continuation onStart) {
    if (testStamina && !GameControl::getInstance()->mayStartStage(stageName)) {
        engine::log("Out of Time Seeds");
        goToStageMap();
        return;
    }
    engine::Director::getInstance()->replaceScene(LoadingScene::createLoadingScene(std::move(onStart), {}));
}

void Manga::returnAction() {
    if (!takeLeave()) return;
    if (pageWasTurned_) markAsRead();
    goToStageMap();
}
