#include "story/dialogue_scene.h"

#include <climits>

#include "data/rules_file.h"
#include "services/engine/core/log.h"
#include "services/language_manager.h"

namespace {

// A position is any whole number the text holds; the map places the ones it has stages for.
constexpr IntRange kPositionRange{INT_MIN, INT_MAX};

}  // namespace

std::string DialogueScene::dialoguesPath() {
    return "parameters/Dialogues-" + LanguageManager::getInstance()->getLanguageCode() + ".xml";
}

std::map<int, std::string> DialogueScene::getDialogues() {
    std::map<int, std::string> dialogues;
    const std::string path = dialoguesPath();
    const bool parsed = forEachRootChild(path, [&dialogues](const RulesEntry& conversation) {
        const std::string name = conversation.text("name");
        const int position = conversation.integer("position", kPositionRange);
        engine::log("Dialogue name: %s, at position: %i.", name.c_str(), position);
        dialogues[position] = name;
    });
    if (!parsed) engine::log("parse error at %s", path.c_str());
    return dialogues;
}
