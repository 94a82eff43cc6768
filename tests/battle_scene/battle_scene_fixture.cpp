/*
 * Drives the battle scene for tests as a player would: it launches the app, enters a stage through
 * the loading scene, turns seats and toolbar boxes into screen points, and taps and drags there.
 * Other helpers read back what the player would see or hear. The running Game is searched for anew
 * at each call and not kept, so it stays right after a relaunch. A stage must have been entered
 * before cost, the button points or draggedSprite are used, since they rely on the Game being
 * there.
 */
#include "battle_scene/battle_scene_fixture.h"

#include "app/loading_scene.h"
#include "battle/battle_grid.h"
#include "battle/room.h"
#include "battle_scene/stage_views.h"
#include "battle_ui/toolbar.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "story/manga_info.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace velmora_test {

namespace {

// The dragged character is drawn above every unit and box of the floor.
constexpr int kDraggedZOrder = 1236;

// Bubbles are raised this far above their speaker.
constexpr float kBubbleLift = 50.f;
constexpr const char* kBubbleFrame = "Interface/Box/alert_bg.png";

}  // namespace

bool BattleSceneTest::startStage(const std::string& course, const RestoreInfo& restore) {
    return app->launch() && enterStage(course, restore);
}

bool BattleSceneTest::relaunchIntoStage(const std::string& course, const RestoreInfo& restore) {
    return app->restart() && enterStage(course, restore);
}

// The loading scene brings up the battle over several frames, so the app is run until a Game
// appears, or false is returned after 5 seconds. The battle itself may not have started yet;
// runUntilStarted waits for that.
bool BattleSceneTest::enterStage(const std::string& course, const RestoreInfo& restore) {
    engine::Director::getInstance()->replaceScene(
        LoadingScene::createLoadingScene(MangaInfo(), "", course, restore));
    return app->runUntil([this] { return game() != nullptr; }, 5.0);
}

bool BattleSceneTest::runUntilStarted(double maxSeconds) {
    return app->runUntil([this] { return game() && game()->isStarted(); }, maxSeconds);
}

Game* BattleSceneTest::game() const {
    engine::Scene* scene = app->runningScene();
    return scene ? velmora_testing::findFirstOfType<Game>(scene) : nullptr;
}

int BattleSceneTest::cost() const {
    return game()->getRoom()->cost.asInt();
}

engine::Vec2 BattleSceneTest::seatPoint(int x, int y) {
    return battle_grid::cellCentre(static_cast<float>(x), static_cast<float>(y));
}

// The boxes stand 80 points apart with the first one's centre at 40, so index 2 is at 40 + 160 =
// 200.
engine::Vec2 BattleSceneTest::barBoxPoint(int index) {
    return engine::Vec2(40.f + 80.f * index, 135.f);
}

engine::Vec2 BattleSceneTest::flameButtonPoint() const {
    return engine::Vec2(game()->getToolbar()->getFlameItemPositionX(), 45.f);
}

engine::Vec2 BattleSceneTest::shieldButtonPoint() const {
    return engine::Vec2(game()->getToolbar()->getShieldItemPositionX(), 45.f);
}

// The dragged character is known by its z-order among the Game's direct children; null means that
// nothing is being dragged.
engine::Sprite* BattleSceneTest::draggedSprite() const {
    for (engine::Node* child : game()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getLocalZOrder() == kDraggedZOrder) return sprite;
    }
    return nullptr;
}

void BattleSceneTest::dragCharacterToSeat(int index, int x, int y) {
    app->drag(barBoxPoint(index), seatPoint(x, y), 10);
    // One more frame lets the game act on the release before the test looks.
    app->runFrames(1);
}

void BattleSceneTest::tap(const engine::Vec2& point) {
    app->tap(point);
    app->runFrames(1);
}

bool BattleSceneTest::tapText(const std::string& wanted) {
    engine::Node* found = velmora_testing::findShownText(app->runningScene(), wanted);
    if (!found) return false;
    tap(velmora_testing::worldCentre(found));
    return true;
}

// The backend writes into heardSounds and its clock refers to the app, so both must outlive it.
// Calling this again forgets what was heard before.
void BattleSceneTest::listenToSounds() {
    heardSounds.clear();
    const velmora_testing::HeadlessApp& clock = *app;
    engine::AudioEngine::getInstance().setBackend(
        std::make_unique<RecordingAudioBackend>(heardSounds, [&clock] { return clock.elapsedSeconds(); }));
}

// The time of the first playing, in the app's seconds. Since 0 could be a real time, -1 stands for
// never heard.
double BattleSceneTest::heardAt(SoundEffect effect) const {
    const std::string name = getSoundEffectFileName(effect);
    for (const HeardSound& sound : heardSounds) {
        if (sound.effectName() == name) return sound.at;
    }
    return -1.0;
}

// The bubble is a sibling of the speaker, not a child, so their positions compare directly. A
// match needs the bubble's picture, has to be shown, and must lie within half a point of the spot
// 50 above the speaker. If several match, the last one's text is returned; if none does, an empty
// string.
std::string BattleSceneTest::bubbleText() const {
    const Student* speaker = studentNamed("shujinkou");
    if (!speaker || !speaker->getParent()) return "";
    const engine::Vec2 bubblePoint = speaker->getPosition() + engine::Vec2(0.f, kBubbleLift);
    std::string said;
    for (engine::Node* child : speaker->getParent()->getChildren()) {
        auto* panel = dynamic_cast<engine::Sprite*>(child);
        if (!panel || !shows(panel, kBubbleFrame) || !velmora_testing::isShown(panel)) continue;
        if (panel->getPosition().distance(bubblePoint) > 0.5f) continue;
        if (auto* label = velmora_testing::findFirstOfType<engine::Label>(panel)) said = label->getString();
    }
    return said;
}

}  // namespace velmora_test
