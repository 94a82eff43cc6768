// Card taps: an open card starts its chapter or stage through the loading hub; a locked card offers to
// open it for gold.

#include "app/loading_scene.h"
#include "data/game_control.h"
#include "progression/course.h"
#include "progression/select_course.h"
#include "progression/stage_map_route.h"
#include "progression/title_route.h"
#include "services/confirmation_box.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/language_manager.h"
#include "services/printed_number.h"
#include "story/manga_info.h"

namespace {

// The stamina check and the hub both get this id, so that the stage checked is the stage started.
constexpr const char* kFinalStage = "final_stage";

// The room id format of the room file: the id of stage number n.
constexpr const char* kStageIdFormat = "%d時間目";

}  // namespace

// Sorts a tap by the card's type, then by its lock. Stage cards and the final chapter need
// stamina, the other chapters do not. Once a scene change is under way acceptingTaps_ is false, so
// a second tap cannot start another.
void SelectCourse::cardTapped(Course* card, CourseState state, const std::string& dialogue) {
    if (!acceptingTaps_) return;
    const bool locked = state == CourseState::Locked;
    if (card->getType() == CourseType::StageCourse) {
        if (locked) {
            engine::log("Stage Locked");
            lockedCoursePressed(card->getType(), card->getNumber());
        } else if (hasEnoughStamina(card->getName())) {
            // A stage card has no chapter to pass on, hence the empty MangaInfo. When the check
            // fails, hasEnoughStamina() has dealt with the offer itself and nothing is left to do
            // here.
            startThroughHub(MangaInfo(), dialogue, card->getName());
        }
    } else if (card->getNumber() != Course::kFinalMangaNumber) {
        if (locked) {
            engine::log("Manga Locked");
            lockedCoursePressed(card->getType(), card->getNumber());
        } else {
            // Reading stays free; a stage the chapter leads on to is charged when it is played.
            MangaInfo manga;
            manga.name = card->getName();
            manga.characterName = card->getCharacterName();
            manga.position = card->getNumber();
            // Chapter n leads on to stage n + 1: the card with number 3 gives "4時間目".
            startThroughHub(manga, dialogue, printedNumber(kStageIdFormat, card->getNumber() + 1));
        }
    } else if (locked) {
        engine::log("Locked");
        lockedCoursePressed(card->getType(), card->getNumber());
    } else if (hasEnoughStamina(kFinalStage)) {
        MangaInfo manga;
        manga.name = "Funatsu";
        // The number of stages takes the place of the card's own number, as it does for this
        // chapter in lockedCoursePressed().
        manga.position = static_cast<int>(stages_.size());
        startThroughHub(manga, "", kFinalStage);
    }
}

void SelectCourse::startThroughHub(const MangaInfo& manga, const std::string& dialogue,
                                   const std::string& course) {
    acceptingTaps_ = false;
    engine::Director::getInstance()->replaceScene(
        LoadingScene::createLoadingScene(manga, dialogue, course, RestoreInfo()));
}

// Works out which number the gold would open. A chapter opens under its own number, except the
// final one, which uses the number of stages. A locked stage opens through the number before it:
// stage 5 asks for 4.
void SelectCourse::lockedCoursePressed(CourseType type, int number) {
    ConfirmationBox* box = nullptr;
    int unlockNumber = number;
    if (type == CourseType::MangaCourse) {
        engine::log("Locked manga with number %i pressed.", number);
        if (number == Course::kFinalMangaNumber) {
            unlockNumber = static_cast<int>(stages_.size());
            engine::log("Last Manga, unlocking %i instead.", unlockNumber);
        }
        box = ConfirmationBox::createStageUnlockBox();
    } else {
        engine::log("Locked game stage with number %i pressed.", number);
        // For stage 5 this looks for a chapter 4. If there is one, the player gets a message
        // without an offer, so gold cannot skip the reading.
        if (mangas_.count(number - 1) != 0) {
            // The chapter before the stage must be read first.
            showBox(ConfirmationBox::createWithMessage(localizedText("stage_selection_unlock_manga"), true,
                                                       "", ""));
            return;
        }
        unlockNumber = number - 1;
        box = ConfirmationBox::createStageUnlockBox();
    }
    if (!box) return;
    box->onConfirm = [this, unlockNumber] { unlockStage(unlockNumber); };
    showBox(box);
}

// The payment is addGold() with a negative amount, and its result decides: a cost of 50 asks for
// -50, and on false nothing is unlocked. Keep the payment before the unlock, or a stage could open
// unpaid.
void SelectCourse::unlockStage(int number) {
    engine::log("Unlocking stage with number: %i", number);
    GameControl* game = GameControl::getInstance();
    if (game->addGold(-game->getStageUnlockCost())) {
        game->unlockStage(number);
        acceptingTaps_ = false;
        // The open card appears because a new map is built, not because this one is changed.
        goToStageMap();
        return;
    }
    engine::log("Not enough gold");
    ConfirmationBox* box =
        ConfirmationBox::createWithMessage(localizedText("out_of_gold_purchase"), false, "", "");
    if (!box) return;
    box->onConfirm = [] { goToShop(); };
    box->onCancel = [] { engine::log("canceled"); };
    showBox(box);
}

// Takes null, so a box without callbacks can be passed straight from its creation; a caller that
// sets callbacks has to check first.
void SelectCourse::showBox(ConfirmationBox* box) {
    if (box) addChild(box, kBoxZOrder);
}

// Called from lambdas that capture nothing, so it has to stay static.
void SelectCourse::goToShop() {
    engine::log("Showing purchases window");
    goToTitleScreen();
}
