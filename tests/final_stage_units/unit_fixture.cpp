/*
 * Runs a small fight, frame by frame, for tests that place units and look at what became of them.
 * launch() writes the units file and a generated sprite sheet, then starts the app with a scene
 * holding one FightLayer. Units placed afterwards go both into that layer and into
 * FinalStageUnit's static lists, which the layer walks on each update before it moves the
 * projectiles. Sounds and reported units collect in `heard_` and `defeated_`. Because the lists
 * and unit parameters are static, TearDown() has to empty them before the engine goes.
 */
#include "unit_fixture.h"

#include <memory>

#include "battle/projectiles.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/scene.h"
#include "support/sprite_sheet_files.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace velmora_test {

namespace {

constexpr const char* kUnitSheet = "spritemaps/FinalUnitsTest-0001";
constexpr const char* kShippedSheets[] = {"spritemaps/OthersSpriteMap-0001.plist",
                                          "spritemaps/en-OnomatopoeiaSpriteMap-0001.plist"};
// Pictures this small keep the sheet small; the stand frame's size places the HP bar.
constexpr int kWidth = 8;
constexpr int kHeight = 12;

std::vector<SheetFrame> unitFrames() {
    std::vector<SheetFrame> frames;
    for (const char* folder : {"allies", "enemies"}) {
        for (const std::string& name : FinalUnitsTest::picturedKinds()) {
            const std::string base = std::string("FinalStage/") + folder + "/" + name + "/";
            // Width and height change places here, so the defeated picture is 12 by 8 where the
            // others are 8 by 12.
            frames.push_back({base + "defeated.png", kHeight, kWidth});
            for (int level = 0; level < 3; ++level) {
                const std::string prefix = base + std::to_string(level) + "_";
                frames.push_back({prefix + "stand.png", kWidth, kHeight});
                for (int i = 0; i < 3; ++i)
                    frames.push_back({prefix + "attack_" + std::to_string(i) + ".png", kWidth, kHeight});
                for (int i = 0; i < 2; ++i)
                    frames.push_back({prefix + "damaged_" + std::to_string(i) + ".png", kWidth, kHeight});
                for (int i = 0; i < 2; ++i)
                    frames.push_back({prefix + "move_" + std::to_string(i) + ".png", kWidth, kHeight});
            }
        }
    }
    return frames;
}

}  // namespace

// Damage 5 is below the 10 from which an attack gets an extra, so tests can name its exact
// amounts. A range of 100 is the reach their distances are built on.
FinalStageKind unitKind(const std::string& name) {
    FinalStageKind kind;
    kind.name = name;
    kind.attackType = 1;
    kind.damage = 5;
    kind.range = 100.f;
    kind.projectileSpeed = 10.f;
    kind.skillCost = 2;
    kind.cost = 50;
    return kind;
}

FightLayer* FightLayer::create() {
    return engine::createWithInit<FightLayer>();
}

bool FightLayer::init() {
    // Without this the engine would not call update(), and neither units nor projectiles would
    // advance.
    scheduleUpdate();
    return true;
}

void FightLayer::update(float dt) {
    gameTime += dt;
    // A copy that holds references, so a unit's turn may change the lists or drop a unit without
    // upsetting this loop.
    std::vector<engine::RefPtr<FinalStageUnit>> units = FinalStageUnit::allies;
    units.insert(units.end(), FinalStageUnit::enemies.begin(), FinalStageUnit::enemies.end());
    for (const engine::RefPtr<FinalStageUnit>& unit : units) {
        // HP is read at the unit's own turn, so one brought down earlier in the same frame no
        // longer acts.
        if (unit->getCurrentHP() > 0) unit->moveAndAttack(dt, gameTime);
    }
    advanceProjectiles(dt);
}

const std::vector<std::string>& FinalUnitsTest::picturedKinds() {
    static const std::vector<std::string> kinds = {
        "shujinkou", "umehara",  "tennis",  "cute",    "yanki",   "miriota",   "tsundere", "suibu",
        "hara",      "nakamura", "fighter", "funatsu", "monster", "mannequin", "tentacle"};
    return kinds;
}

void FinalUnitsTest::TearDown() {
    // The lists hold the units, and the flights their targets, past the scene: let go before the engine.
    clearProjectiles();
    FinalStageUnit::clearLists();
    // Static too, so one test's kinds and cost multiplier would otherwise carry over into the
    // next.
    FinalStageUnit::parameters.clear();
    FinalStageUnit::cost_multiplier = 1.f;
    GameTest::TearDown();
}

void FinalUnitsTest::writeUnits(const std::vector<FinalStageKind>& kinds) {
    EXPECT_TRUE(writeFinalStageUnits(writable.path(), kinds)) << "could not write the units file";
}

void FinalUnitsTest::launch(const std::vector<FinalStageKind>& kinds) {
    // Both the units file and the sheet are written before the app launches, since the first
    // scene's code already loads the sheet.
    writeUnits(kinds);
    ASSERT_TRUE(writeSpriteSheet(writable.path(), kUnitSheet, unitFrames()));
    delegate.setFirstScene(velmora_testing::afterTheRules([this] {
        engine::AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>(heard_));
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(std::string(kUnitSheet) + ".plist");
        for (const char* sheet : kShippedSheets) frames->addSpriteFramesWithFile(sheet);
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            FinalStageUnit::kDamagedEvent, [this](engine::EventCustom* event) {
                defeated_.push_back(static_cast<FinalStageUnit*>(event->getUserData()));
            });
        engine::Scene* scene = engine::Scene::create();
        fight_ = FightLayer::create();
        scene->addChild(fight_);
        return scene;
    }));
    ASSERT_TRUE(app->launch());
    app->runFrames(1);
    ASSERT_NE(fight_, nullptr);
}

FinalStageUnit* FinalUnitsTest::place(const std::string& name, UnitType type, float x, float toX, int level) {
    FinalStageUnit* unit =
        FinalStageUnit::createWithName(name, type, engine::Vec2(x, kLineY), engine::Vec2(toX, kLineY), level);
    if (!unit) return nullptr;
    // Being a child puts the unit in the scene; the static list is what makes update() and the
    // target searches see it, so it needs both.
    fight_->addChild(unit, static_cast<int>(1136.f - kLineY));
    (type == UnitType::Ally ? FinalStageUnit::allies : FinalStageUnit::enemies).push_back(unit);
    return unit;
}

// Start and destination are the same, so the unit does not walk off and the distances a test sets
// up hold.
FinalStageUnit* FinalUnitsTest::ally(const std::string& name, float x, int level) {
    return place(name, UnitType::Ally, x, x, level);
}

FinalStageUnit* FinalUnitsTest::enemy(const std::string& name, float x, int level) {
    return place(name, UnitType::Enemy, x, x, level);
}

// Has to build the same path as unitFrames(), or showing() would not recognise a generated
// picture.
std::string FinalUnitsTest::picture(UnitType type, const std::string& name, const std::string& file) {
    return std::string("FinalStage/") + (type == UnitType::Ally ? "allies/" : "enemies/") + name + "/" + file;
}

bool FinalUnitsTest::showing(const FinalStageUnit* unit, const std::string& file) {
    return velmora_testing::showsFrame(unit, picture(unit->getUnitType(), unit->getName(), file));
}

std::vector<std::string> FinalUnitsTest::heardNames() const {
    std::vector<std::string> names;
    for (const HeardSound& sound : heard_) names.push_back(sound.effectName());
    return names;
}

}  // namespace velmora_test
