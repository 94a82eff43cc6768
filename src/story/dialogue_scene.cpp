/*
 * Reads conversations from the language's file and plays one as speech bubbles that follow each
 * other on taps. Lines are kept in reverse: getConversationInfo turns the list round, init copies
 * it, and showNextDialogue takes from the back. Code that fills a ConversationInfo itself must
 * therefore put the first line last. onEnter shows the first line, each accepted tap the next, and
 * a tap with none left leads to finish. ready_ keeps a tap from being handled while another is,
 * and started_ keeps a second onEnter from using up a line.
 */
#include "story/dialogue_scene.h"

#include <algorithm>
#include <climits>

#include "data/rules_file.h"
#include "progression/stage_map_route.h"
#include "services/engine/action/actions.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/event/event_listener.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/language_manager.h"
#include "story/dialogue.h"

namespace {

// A position is any whole number the text holds; the map places the ones it has stages for.
constexpr IntRange kPositionRange{INT_MIN, INT_MAX};
constexpr float kFadeSeconds = 0.3f;
constexpr float kScreenHeight = 1136.f;
const char* const kBackgroundSheet = "spritemaps/ConversationsSpriteMap-0001.plist";

// Visits every conversation of the player's file; a missing or unreadable file is logged and visits none.
void forEachConversation(const std::function<void(const RulesEntry&)>& visit) {
    const std::string path = DialogueScene::dialoguesPath();
    if (!forEachRootChild(path, visit)) engine::log("parse error at %s", path.c_str());
}

// Just the value 1 means right; 0, 2 or a negative number all fall back to left.
DialoguePosition positionOf(int fileValue) {
    return fileValue == 1 ? DialoguePosition::Right : DialoguePosition::Left;
}

}  // namespace

std::string DialogueScene::dialoguesPath() {
    return "parameters/Dialogues-" + LanguageManager::getInstance()->getLanguageCode() + ".xml";
}

std::map<int, std::string> DialogueScene::getDialogues() {
    std::map<int, std::string> dialogues;
    forEachConversation([&dialogues](const RulesEntry& conversation) {
        const std::string name = conversation.text("name");
        const int position = conversation.integer("position", kPositionRange);
        engine::log("Dialogue name: %s, at position: %i.", name.c_str(), position);
        dialogues[position] = name;
    });
    return dialogues;
}

ConversationInfo DialogueScene::getConversationInfo(const std::string& name) {
    ConversationInfo info;
    forEachConversation([&info, &name](const RulesEntry& conversation) {
        if (conversation.text("name") != name) return;
        engine::log("Dialogue with name: %s found.", name.c_str());
        info.background = conversation.text("background");
        conversation.child("conversation").forEachChild([&info](const RulesEntry& line) {
            info.events.push_back(DialogueEvent{line.text("character"), line.text("text"),
                                                positionOf(line.integer("position", kPositionRange))});
        });
    });
    // Reversed once, after every matching conversation has been added: lines A, B, C become C, B,
    // A, and taking from the back yields A first. Reversing inside the visit would scramble
    // conversations that share a name.
    std::reverse(info.events.begin(), info.events.end());
    return info;
}

engine::Scene* DialogueScene::createScene(const ConversationInfo& info, Callback callback) {
    DialogueScene* layer = create(info, std::move(callback));
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Scene* DialogueScene::createScene(const std::string& name, Callback callback) {
    return createScene(getConversationInfo(name), std::move(callback));
}

DialogueScene* DialogueScene::create(const ConversationInfo& info, Callback callback) {
    return engine::createWithInit<DialogueScene>(info, std::move(callback));
}

bool DialogueScene::init(const ConversationInfo& info, Callback callback) {
    if (!Node::init()) return false;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBackgroundSheet);
    // A copy, because playing the conversation empties the list while the caller's info stays
    // whole.
    events_ = info.events;
    callback_ = std::move(callback);
    listenToTaps();
    engine::Sprite* background = engine::Sprite::createShowingFrame("Conversations/" + info.background);
    // Pinned by its top left corner to the top of the screen, so a picture of another height
    // differs at the bottom edge.
    background->setAnchorPoint(engine::Vec2(0.f, 1.f));
    background->setPosition(engine::Vec2(0.f, kScreenHeight));
    addChild(background);
    return true;
}

void DialogueScene::listenToTaps() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The touch has to be claimed here, or its end would not be reported to onTouchEnded.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (!ready_) return;
        // Cleared before the change and set again by showNextDialogue once a line is handled.
        // finish leaves it false, so further taps cannot run the callback or change the scene a
        // second time.
        ready_ = false;
        engine::log("Next");
        showNextDialogue();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void DialogueScene::onEnter() {
    Node::onEnter();
    // Coming back from a scene pushed over this one goes on with the line that was showing. A
    // conversation without lines shows its background until the first tap ends it.
    if (started_) return;
    started_ = true;
    if (!events_.empty()) showNextDialogue();
}

void DialogueScene::onExit() {
    engine::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this, true);
    Node::onExit();
}

void DialogueScene::showNextDialogue() {
    if (events_.empty()) {
        finish();
        return;
    }
    // Copied, not referenced: pop_back destroys the element and the line is still needed below.
    const DialogueEvent line = events_.back();
    events_.pop_back();
    Dialogue* next = Dialogue::create(line.character, line.text, line.position, false);
    if (!next) {
        engine::log("DialogueScene: the line of '%s' cannot be shown; going on without it",
                    line.character.c_str());
        // The previous line stays on screen and taps are accepted again, so the next tap tries the
        // following line or ends the conversation.
        ready_ = true;
        return;
    }
    // The line being replaced fades out and removes itself, whatever is shown by the time it is gone;
    // a line still fading in stops where it is and fades out from there.
    float fadeInDelay = 0.f;
    if (current_) {
        current_->stopAllActions();
        current_->runAction(
            engine::Sequence::create({engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()}));
        // The new line waits for the old one to go: old out from 0 to 0.3 s, new in from 0.3 to
        // 0.6 s. The first line has nothing to wait for and is fully shown at 0.3 s.
        fadeInDelay = kFadeSeconds;
    }
    // Without this the new line would show at full opacity during its delay, on top of the one
    // fading out.
    next->setOpacity(0);
    addChild(next, 1);
    next->runAction(engine::Sequence::create(
        {engine::DelayTime::create(fadeInDelay), engine::FadeIn::create(kFadeSeconds)}));
    // Moved on at once, so the pointer no longer refers to the old line when that removes itself.
    current_ = next;
    ready_ = true;
}

void DialogueScene::finish() {
    // A callback takes over completely: nothing is popped here and the last line stays on screen,
    // so the callback has to lead away from the scene.
    if (callback_) {
        callback_(this);
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    // The count includes this scene: with 2 there is one to return to, with 1 popping would leave
    // none.
    if (director->getSceneCount() > 1) {
        director->popScene();
        return;
    }
    // Reached by replacing the scene, the conversation has nothing below it to go back to.
    engine::log("DialogueScene: no scene below the conversation; going to the stage map");
    goToStageMap();
}
