// The map's one-time gifts, given on a visit after the first: the starting gold once past stage 1, and
// the promotional glove (a reward code's promise) once past stage 3, with its conversation.

#include <iterator>
#include <string>

#include "app/loading_scene.h"
#include "data/game_control.h"
#include "progression/select_course.h"
#include "progression/select_course_keys.h"
#include "progression/stage_map_route.h"
#include "services/confirmation_box.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/storage/user_default.h"
#include "services/language_manager.h"
#include "services/text_placeholders.h"
#include "story/conversation_info.h"
#include "story/dialogue_scene.h"

namespace {

// Compared with ">", so this is the last stage that still gives nothing: with 1 completed no gold
// comes, with 2 it does.
constexpr int kStartingGoldAfterStage = 1;
// Likewise, stage 3 completed is not enough (3 > 3 fails) and stage 4 is.
constexpr int kPromoGloveAfterStage = 3;
constexpr const char* kGloveBackground = "classroom_2.png";

// The class representative hands the protagonist the glove.
ConversationInfo gloveConversation() {
    struct Line {
        const char* speaker;
        DialoguePosition position;
        const char* key;
    };
    // Written in the order they are spoken. After the loop below, events starts with
    // receive_glove_dialogue_5 and ends with receive_glove_dialogue_1, the first one shown.
    const Line lines[] = {
        {"shujinkou", DialoguePosition::Right, "receive_glove_dialogue_1"},
        {"nakamura", DialoguePosition::Left, "receive_glove_dialogue_2"},
        {"shujinkou", DialoguePosition::Right, "receive_glove_dialogue_3"},
        {"nakamura", DialoguePosition::Left, "receive_glove_dialogue_4"},
        {"shujinkou", DialoguePosition::Right, "receive_glove_dialogue_5"},
    };
    ConversationInfo conversation;
    conversation.background = kGloveBackground;
    // The scene takes its lines from the back.
    for (auto line = std::rbegin(lines); line != std::rend(lines); ++line) {
        conversation.events.push_back({line->speaker, localizedText(line->key), line->position});
    }
    return conversation;
}

// Handed to the dialogue scene as its callback. The box goes on the conversation, since the map
// has been replaced by then; with or without a box the way leads back to the map, so the player is
// not stuck here.
void showGloveReceived(DialogueScene* conversation) {
    ConfirmationBox* box =
        ConfirmationBox::createLootReceivedBox("glove", localizedText("receive_glove_message"));
    if (!box) {
        goToStageMap();
        return;
    }
    box->onConfirm = [] { goToStageMap(); };
    conversation->addChild(box, SelectCourse::kBoxZOrder);
}

}  // namespace

// Gives at most one gift a visit, the gold first. With both due after stage 4, the gold comes now
// and the glove on the next visit, when the gold's flag is false. The defaults differ on purpose
// of the flags: the gold is due until its flag is cleared, the glove only once its flag has been
// set.
void SelectCourse::giveDueGift(int lastCompletedStage) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getBoolForKey(select_course_keys::kGiveStartingGold, true) &&
        lastCompletedStage > kStartingGoldAfterStage) {
        giveStartingGold();
    } else if (settings->getBoolForKey(select_course_keys::kGivePromoGlove, false) &&
               lastCompletedStage > kPromoGloveAfterStage) {
        givePromoGlove();
    }
}

// The flag is cleared and the gold added before the box is made, so the box only reports the gift:
// without it the player still has the gold, and no later visit gives it again.
void SelectCourse::giveStartingGold() {
    engine::log("Giving starting gold...");
    engine::UserDefault::getInstance()->setBoolForKey(select_course_keys::kGiveStartingGold, false);
    GameControl* game = GameControl::getInstance();
    const int gold = game->getStartingGold();
    game->addItems("gold", gold);
    ConfirmationBox* box = ConfirmationBox::createWithMessage(
        fillPlaceholders(localizedText("starting_gold_message"), {std::to_string(gold)}), true,
        localizedText("starting_gold_button"), "");
    if (!box) return;
    box->onConfirm = [] { goToShop(); };
    showBox(box);
}

void SelectCourse::givePromoGlove() {
    engine::log("Giving promo glove...");
    engine::UserDefault::getInstance()->setBoolForKey(select_course_keys::kGivePromoGlove, false);
    GameControl* game = GameControl::getInstance();
    // One glove is added as its full durability, not as a count of 1.
    game->addItems("glove", game->getDurabilityPerGlove());
    // The map is left for the conversation: no card starts meanwhile.
    acceptingTaps_ = false;
    // Built here and captured by value, because the step runs from the loading scene, when this
    // map may be gone; for the same reason it must not use this.
    const ConversationInfo conversation = gloveConversation();
    engine::Director::getInstance()->replaceScene(LoadingScene::createLoadingScene(
        [conversation] {
            engine::Scene* scene = DialogueScene::createScene(conversation, showGloveReceived);
            if (scene) {
                engine::Director::getInstance()->replaceScene(scene);
            } else {
                goToStageMap();
            }
        },
        {}));
}
