/*
 * Shows a black screen with a caption between scenes, then moves on after a short delay. A hub
 * either runs a step given by the caller or works through a story: manga, then dialogue, then
 * stage. Each part of the story ends by opening a new hub with that part blanked out, so the
 * progress lives in the arguments passed along and not in any shared state. Starting a stage may
 * also use a glove charge, which changes the cost multiplier that the battle's units share.
 */
#include "app/loading_scene.h"

#include "battle/game.h"
#include "battle/student.h"
#include "data/game_control.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "services/engine/action/actions.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/scene/label.h"
#include "services/language_manager.h"
#include "story/dialogue_scene.h"
#include "story/manga.h"

namespace {

// In seconds. Without the wait the next scene would be built within onEnter(), before the caption
// had a chance to be drawn.
constexpr float kCaptionDelay = 0.1f;

// Uses one glove charge; on success the given multiplier drops by the glove's reduction.
bool applyGloveCharge(float& multiplier) {
    GameControl* control = GameControl::getInstance();
    if (!control->addGloveDurability(-1)) return false;
    // The multiplier is set afresh and not scaled, so charges do not add up: a reduction of 0.25
    // gives 0.75 however often it is applied. When no charge can be taken, the early return leaves
    // it untouched.
    multiplier = 1.0f - control->getGloveCostReduction();
    engine::log("Dark Matter multiplier changed -> (%f)", multiplier);
    return true;
}

// A battle scene holds its Game as its one child.
bool isPlayable(engine::Scene* stage) {
    if (!stage || stage->getChildren().empty()) return false;
    // The cast gives null for a child of another type, which then counts as not playable.
    const Game* game = dynamic_cast<const Game*>(stage->getChildren().front());
    return game && game->hasWaveToPlay();
}

}  // namespace

LoadingScene* LoadingScene::create(Step nextStep, std::vector<std::string> assetNames) {
    auto* hub = new LoadingScene();
    hub->nextStep_ = std::move(nextStep);
    hub->assetNames_ = std::move(assetNames);
    // The fields are filled in first and the hub is deleted by hand on failure, as it is not yet
    // in the autorelease pool. On success the caller gets an autoreleased hub and must attach or
    // retain it.
    if (!hub->initHub()) {
        delete hub;
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

LoadingScene* LoadingScene::create(const MangaInfo& manga, const std::string& dialogueName,
                                   const std::string& courseName, const RestoreInfo& restore) {
    engine::log("LoadingScene::createLoadingScene('%s','%s','%s')", manga.name.c_str(), dialogueName.c_str(),
                courseName.c_str());
    auto* hub = new LoadingScene();
    // Tells onEnter() to follow the story fields; hubs made by the other create() run their step
    // instead.
    hub->storyForm_ = true;
    hub->manga_ = manga;
    hub->dialogueName_ = dialogueName;
    hub->courseName_ = courseName;
    hub->restoreInfo_ = restore;
    if (!hub->initHub()) {
        delete hub;
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

engine::Scene* LoadingScene::wrapInScene(LoadingScene* layer) {
    // Passes a failed create() on as null, so callers of createLoadingScene() have to expect it.
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

engine::Scene* LoadingScene::createLoadingScene(Step nextStep, std::vector<std::string> assetNames) {
    return wrapInScene(create(std::move(nextStep), std::move(assetNames)));
}

engine::Scene* LoadingScene::createLoadingScene(const MangaInfo& manga, const std::string& dialogueName,
                                                const std::string& courseName, const RestoreInfo& restore) {
    return wrapInScene(create(manga, dialogueName, courseName, restore));
}

bool LoadingScene::initHub() {
    if (!initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
    LanguageManager* language = LanguageManager::getInstance();
    engine::Label* caption = engine::Label::createWithTTF(
        language->getStringForKey("loading_text"), language->getFontName(FontType(0)), 20, 400,
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    // A caption that cannot be made is not a failure: the hub stays black and still moves on.
    if (caption) {
        caption->setTextColor(engine::Color4B(255, 255, 255, 255));
        const engine::Size& size = getContentSize();
        caption->setPosition(size.width / 2, size.height / 2);
        addChild(caption);
    }
    return true;
}

void LoadingScene::onEnter() {
    LayerColor::onEnter();
    if (!storyForm_) {
        // Copied so that the callback does not reach into the hub, which the step may replace
        // while it runs.
        Step step = nextStep_;
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kCaptionDelay), engine::CallFunc::create([step] {
                 // An empty step does nothing, and the hub then stays on screen.
                 if (step) step();
             })}));
        return;
    }
    // The step captures copies: the hub is gone by the time a later hub runs.
    MangaInfo manga = manga_;
    std::string dialogue = dialogueName_, course = courseName_;
    RestoreInfo restore = restoreInfo_;
    runAction(engine::Sequence::create({engine::DelayTime::create(kCaptionDelay),
                                        engine::CallFunc::create([manga, dialogue, course, restore] {
                                            showNext(manga, dialogue, course, restore);
                                        })}));
}

// Picks the first part still named and leaves the rest to later hubs. With a manga, a dialogue and
// a course, the first hub shows the manga, the second the dialogue and the third the stage; a part
// with an empty name is skipped without a hub of its own.
void LoadingScene::showNext(const MangaInfo& manga, const std::string& dialogueName,
                            const std::string& courseName, const RestoreInfo& restore) {
    engine::Scene* next = nullptr;
    if (!manga.name.empty()) {
        engine::log("LoadingScene: Showing Manga");
        next = Manga::createScene(manga, courseName, [dialogueName, courseName, restore] {
            // The blank MangaInfo is what moves the story forward: passing the same manga again
            // would show it in a loop.
            engine::Director::getInstance()->replaceScene(
                createLoadingScene(MangaInfo(), dialogueName, courseName, restore));
        });
    } else if (!dialogueName.empty()) {
        engine::log("LoadingScene: Showing Dialogue");
        next = DialogueScene::createScene(dialogueName, [courseName, restore](DialogueScene*) {
            engine::Director::getInstance()->replaceScene(
                createLoadingScene(MangaInfo(), "", courseName, restore));
        });
    } else {
        engine::log("LoadingScene: Showing Stage");
        next = startStage(courseName, restore);
    }
    if (!next) {
        // With no scene to switch to, the hub stays up and the log holds the only trace.
        engine::log("LoadingScene: nothing to show next for manga '%s', dialogue '%s', course '%s'",
                    manga.name.c_str(), dialogueName.c_str(), courseName.c_str());
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

engine::Scene* LoadingScene::startStage(const std::string& courseName, const RestoreInfo& restore) {
    if (courseName == "final_stage") {
        // The result is not needed: the final stage opens with or without a charge, and without
        // one the multiplier keeps its value.
        applyGloveCharge(FinalStageUnit::cost_multiplier);
        return FinalStage::createScene();
    }
    // A resumed stage uses no glove charge.
    if (restore.wave_number >= 0) return Game::createScene(courseName, restore);
    // Saved before the charge overwrites it, so that a stage that cannot be played can put it
    // back.
    const float before = Student::cost_multiplier;
    const bool charged = applyGloveCharge(Student::cost_multiplier);
    // Created after the charge, so the reduced multiplier is already in place while the battle is
    // being built.
    engine::Scene* stage = Game::createScene(courseName, RestoreInfo());
    // Without a charge there is nothing to return, so the stage is not examined.
    if (charged && !isPlayable(stage)) {
        // The battle could not be made, or has nothing to fight and leaves at once: the charge goes back
        // and the costs stay as they were.
        GameControl::getInstance()->addGloveDurability(1);
        Student::cost_multiplier = before;
        engine::log("LoadingScene: the stage '%s' cannot be played; the glove charge is given back",
                    courseName.c_str());
    }
    // Returned even when it is not playable; showNext() handles null, and any other scene is shown
    // as it is.
    return stage;
}
