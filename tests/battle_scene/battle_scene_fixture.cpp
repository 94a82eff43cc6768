#include "battle_scene/battle_scene_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/loading_scene.h"
#include "battle/battle_grid.h"
#include "battle/student.h"
#include "battle_ui/toolbar.h"
#include "data/game_control.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/audio/headless_audio_backend.h"
#include "services/engine/core/director.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "story/manga_info.h"
#include "support/sprite_assets_test.h"
#include "testing/scene_query.h"

namespace velmora_test {

namespace {

// The first scene of a launch: the rules are read (as the first-run scene will), then an empty scene.
engine::Scene* loadRulesAndShowNothing() {
    GameControl::getInstance()->loadParameters();
    return engine::Scene::create();
}

// The sound back end without a device, remembering the name of every effect file started.
class HeardSounds : public engine::HeadlessAudioBackend {
  public:
    explicit HeardSounds(std::vector<std::string>& heard) : heard_(heard) {}
    bool open(int voice, const std::string& path, const engine::AudioFileInfo& info, bool loop,
              float volume) override {
        const std::string folder = "sound/sfx/";
        const size_t found = path.rfind(folder);
        if (found != std::string::npos) heard_.push_back(path.substr(found + folder.size()));
        return HeadlessAudioBackend::open(voice, path, info, loop, volume);
    }

  private:
    std::vector<std::string>& heard_;
};

// Bubbles are raised this far above their speaker.
constexpr float kBubbleLift = 50.f;
constexpr const char* kBubbleFrame = "Interface/Box/alert_bg.png";

}  // namespace

void BattleSceneTest::SetUp() {
    ASSERT_FALSE(writable.path().empty());
    delegate.setFirstScene(loadRulesAndShowNothing);
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = assetsDir();
    options.writableFolder = writable.path();
    app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
}

void BattleSceneTest::TearDown() {
    app.reset();
}

void BattleSceneTest::writeFile(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(writable.path()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

void BattleSceneTest::writeRoom(const std::string& id, const std::string& roomBody,
                                const std::string& wavesXml) const {
    writeFile("parameters/Rooms.xml", "<room id=\"" + id + "\">" + roomBody + "</room>");
    writeFile("parameters/Spawns.xml", "<room id=\"" + id + "\">" + wavesXml + "</room>");
    writeFile("parameters/Balancing.xml", "<balancing><room id=\"" + id + "\"></room></balancing>");
}

bool BattleSceneTest::startStage(const std::string& course, const RestoreInfo& restore) {
    return app->launch() && enterStage(course, restore);
}

bool BattleSceneTest::relaunchIntoStage(const std::string& course, const RestoreInfo& restore) {
    return app->restart() && enterStage(course, restore);
}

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

engine::Vec2 BattleSceneTest::seatPoint(int x, int y) {
    return battle_grid::cellCentre(static_cast<float>(x), static_cast<float>(y));
}

engine::Vec2 BattleSceneTest::barBoxPoint(int index) {
    return engine::Vec2(40.f + 80.f * index, 135.f);
}

engine::Vec2 BattleSceneTest::flameButtonPoint() const {
    return engine::Vec2(game()->getToolbar()->getFlameItemPositionX(), 45.f);
}

engine::Vec2 BattleSceneTest::shieldButtonPoint() const {
    return engine::Vec2(game()->getToolbar()->getShieldItemPositionX(), 45.f);
}

void BattleSceneTest::dragCharacterToSeat(int index, int x, int y) {
    app->drag(barBoxPoint(index), seatPoint(x, y), 10);
    app->runFrames(1);
}

void BattleSceneTest::tap(const engine::Vec2& point) {
    app->tap(point);
    app->runFrames(1);
}

void BattleSceneTest::listenToSounds() {
    heardSounds.clear();
    engine::AudioEngine::getInstance().setBackend(std::make_unique<HeardSounds>(heardSounds));
}

bool BattleSceneTest::heard(const std::string& soundFile) const {
    return std::find(heardSounds.begin(), heardSounds.end(), soundFile) != heardSounds.end();
}

std::string BattleSceneTest::bubbleText() const {
    const auto speaker =
        std::find_if(Student::students.begin(), Student::students.end(),
                     [](const engine::RefPtr<Student>& s) { return s->getName() == "shujinkou"; });
    if (speaker == Student::students.end() || !(*speaker)->getParent()) return "";
    const engine::Vec2 bubblePoint = (*speaker)->getPosition() + engine::Vec2(0.f, kBubbleLift);
    std::string said;
    for (engine::Node* child : (*speaker)->getParent()->getChildren()) {
        auto* panel = dynamic_cast<engine::Sprite*>(child);
        if (!panel || !shows(panel, kBubbleFrame) || !velmora_testing::isShown(panel)) continue;
        if (panel->getPosition().distance(bubblePoint) > 0.5f) continue;
        if (auto* label = velmora_testing::findFirstOfType<engine::Label>(panel)) said = label->getString();
    }
    return said;
}

bool BattleSceneTest::loggedInOrder(const std::vector<std::string>& lines) const {
    size_t next = 0;
    for (const std::string& line : app->logLines()) {
        if (next < lines.size() && line == lines[next]) ++next;
    }
    return next == lines.size();
}

}  // namespace velmora_test
