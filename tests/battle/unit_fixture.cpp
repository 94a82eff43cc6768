/*
 * Builds the small battle world that the unit tests run in and takes it down again. SetUp puts a
 * temporary folder ahead of the assets, loads sheets and shaders, writes the zombie kinds as XML,
 * fills the student records and seeds the random stream last. Tests then change records or kinds
 * and only afterwards call spawn or seat, because units are created from what is stored at that
 * moment. Zombie lists, records and kind table are static and shared by the whole process, so
 * TearDown has to reset them for the next test.
 */
#include "unit_fixture.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/device.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/ref.h"
#include "services/engine/engine_setup.h"

namespace velmora_test {

namespace {

// The onomatopoeia sheet is the English one, matching the language code that SetUp sets.
constexpr const char* kSheets[] = {
    "spritemaps/ZombiesSpriteMap-0001.plist",         "spritemaps/StudentsSpriteMap-0001.plist",
    "spritemaps/StudentsSpriteMap-0002.plist",        "spritemaps/OthersSpriteMap-0001.plist",
    "spritemaps/en-OnomatopoeiaSpriteMap-0001.plist",
};

struct ProgramFiles {
    const char* name;
    const char* vertex;
    const char* fragment;
};
constexpr ProgramFiles kPrograms[] = {
    {"BossProgram", "BossShader.vsh", "BossShader.fsh"},
    {"BrightnessProgram", "BrightnessShader.vsh", "BrightnessShader.fsh"},
    {"GrayscaleProgram", "GrayscaleShader.vsh", "GrayscaleShader.fsh"},
};

// A seat holder that never fights: one stage, `hp` points, no cost.
StudentParameter seatHolder(const char* name, int hp) {
    // One entry per list, so only stage 0 has values.
    StudentParameter holder;
    holder.name = holder.image_name = name;
    holder.hp = {hp};
    holder.cost = {0};
    holder.level_count = 1;
    return holder;
}

// The value goes in unescaped, so it must not contain characters such as < or &.
std::string element(const char* tag, const std::string& value) {
    return std::string("<") + tag + ">" + value + "</" + tag + ">";
}

}  // namespace

// Speed 0 is what makes a kind stand; a walking kind keeps KindSpec's speed of 1.
KindSpec kindOf(const std::string& name, Gait gait, int hp) {
    KindSpec kind(name);
    if (gait == Gait::Stands) kind.speed = 0.f;
    kind.hp = hp;
    return kind;
}

std::string kindXml(const KindSpec& kind) {
    // Whole numbers are written plainly, and floats with six decimals: a speed of 0.01 becomes
    // 0.010000.
    const auto number = [](auto value) { return std::to_string(value); };
    return "<kind>" + element("image_name", kind.imageName.empty() ? kind.name : kind.imageName) +
           element("name", kind.name) + element("hp", number(kind.hp)) +
           element("speed", number(kind.speed)) + element("attack", "1") +
           element("attack_interval", number(kind.interval)) + element("attack_range", number(kind.range)) +
           element("attack_damage", number(kind.damage)) + element("is_blind_immune", "0") +
           element("is_slow_immune", kind.slowImmune ? "1" : "0") + element("is_dot_immune", "0") +
           element("is_stun_immune", "0") + element("cost", "10") +
           element("reach_damage", number(kind.reachDamage)) + "</kind>";
}

// A fatal failure in here keeps gtest from running the test body.
void BattleUnitsTest::SetUp() {
    SpriteAssetsTest::SetUp();
    ASSERT_FALSE(files_.path().empty());
    // The order matters: the first folder wins, so the test's parameters/ZombieParameters.xml
    // hides the one among the assets, while everything else is still found there.
    engine::FileUtils::getInstance()->setSearchPaths({files_.path(), assetsDir()});
    platform::Device::getInstance().setLanguageCode("en");
    for (const char* sheet : kSheets) {
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
    }
    engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();
    for (const ProgramFiles& program : kPrograms) {
        engine::ShaderProgram* built =
            engine::ShaderProgramCache::createProgramFromFiles(program.vertex, program.fragment);
        ASSERT_NE(built, nullptr) << program.name;
        programs->addProgram(built, program.name);
    }
    // A later writeKinds replaces the whole file, so a test that calls it can spawn only the kinds
    // it lists itself.
    writeKinds({KindSpec("normal"), KindSpec("runner"), KindSpec("kendo"), KindSpec("ouendan"),
                KindSpec("kagaku"), KindSpec("mini_boss_1")});
    // Called for its effect alone: the store exists before the test's records go into its static
    // table.
    GameControl::getInstance();
    for (const char* name : {"umehara", "tennis", "hara", "cute", "yanki", "shujinkou"}) {
        GameControl::student_parameters[name] = fighter(name);
    }
    // The class representative's HP are the lives; an empty seat has one point and no cost.
    GameControl::student_parameters["nakamura"] = seatHolder("nakamura", 10);
    GameControl::student_parameters["generic"] = seatHolder("generic", 1);
    layer_ = addNode();
    // Seeded at the end, so nothing drawn during the setup shifts the numbers a test sees.
    srand48(kSeed);
}

void BattleUnitsTest::TearDown() {
    // The battle's lists go before the scene they stand in; the reset drops them in that order.
    velmora_testing::resetProcessState();
    SpriteAssetsTest::TearDown();
}

// Entry n belongs to stage n: a fighter seated at level 1 has range 160, damage 120, cost 80 and
// 150 HP.
StudentParameter BattleUnitsTest::fighter(const std::string& name) {
    StudentParameter record;
    record.name = record.image_name = name;
    record.range = {150.f, 160.f, 170.f};
    record.attacktime = {0.5f, 0.5f, 0.5f};
    record.cooltime = {1.f, 1.f, 1.f};
    record.damage = {100, 120, 140};
    record.cost = {50, 80, 120};
    record.hp = {100, 150, 200};
    record.level_count = 3;
    return record;
}

void BattleUnitsTest::writeKinds(const std::vector<KindSpec>& kinds) {
    std::string xml = "<zombies>";
    for (const KindSpec& kind : kinds) xml += kindXml(kind);
    writeKindsFile(xml + "</zombies>");
}

void BattleUnitsTest::writeKindsFile(const std::string& xml) {
    ASSERT_TRUE(writeFile(files_.path() + "/parameters/ZombieParameters.xml", xml));
    Zonbie::parameters.clear();
}

Zonbie* BattleUnitsTest::spawn(const std::string& kind, const std::vector<engine::Vec2>& path) {
    Zonbie* zombie = Zonbie::createWithParentLayer(layer_, kind, path, {-1.f, -1.f}, {-1.f, -1.f}, false);
    if (!zombie) return nullptr;
    layer_->addChild(zombie);
    // The list holds a counted reference and the caller gets a plain pointer. A zombie taken out
    // of both the layer and the list must not be used any more.
    Zonbie::zonbies.push_back(zombie);
    return zombie;
}

Zonbie* BattleUnitsTest::spawnAt(const std::string& kind, const engine::Vec2& position) {
    Zonbie* zombie = spawn(kind);
    // Only the position changes; the default path stays, so a kind with a speed walks on from
    // here. Use Gait::Stands to keep it in place.
    if (zombie) zombie->setPosition(position);
    return zombie;
}

Student* BattleUnitsTest::seat(const std::string& name, const engine::Vec2& cell, int level, bool isFixed) {
    // Level and isFixed come in the opposite order to this method's own parameters. Nothing is
    // pushed onto Student::students here, unlike in spawn: the calls below and this one already
    // fill that list in seating order.
    Student* student = Student::createWithName(name, cell, isFixed, level);
    if (!student) return nullptr;
    layer_->addChild(student);
    student->getAstralSprite()->setVisible(true);
    student->showHP();
    return student;
}

void BattleUnitsTest::listenToSounds() {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.setPathResolver(
        [](const std::string& name) { return engine::FileUtils::getInstance()->fullPathForFilename(name); });
    audio.setBackend(std::make_unique<RecordingAudioBackend>(heard_));
}

std::vector<std::string> BattleUnitsTest::heard() const {
    std::vector<std::string> names;
    for (const HeardSound& sound : heard_) names.push_back(sound.effectName());
    return names;
}

// Measures along x only, so the bar must be horizontal. A segment from 10 to 60 with radius 5
// covers 5 to 65, and 60 - 2 * 5 gives its length of 50.
float BattleUnitsTest::barLength(const engine::DrawNode* bar, float radius) {
    const std::vector<engine::Vec2>& vertices = bar->getTriangles().vertices;
    // -1 means nothing is drawn, which keeps it apart from a bar of length 0.
    if (vertices.empty()) return -1.f;
    float lowest = std::numeric_limits<float>::max();
    // lowest() and not min(), which for a float is the smallest positive value and would be wrong
    // for a bar at negative x.
    float highest = std::numeric_limits<float>::lowest();
    for (const engine::Vec2& vertex : vertices) {
        lowest = std::min(lowest, vertex.x);
        highest = std::max(highest, vertex.x);
    }
    return highest - lowest - 2.f * radius;
}

}  // namespace velmora_test
