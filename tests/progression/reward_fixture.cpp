/*
 * Builds the world the rewards tests run in and gives them ways to read and touch it. SetUp writes
 * small rules files into a temporary folder; open then launches a headless app whose first scene
 * comes from a callback that installs a recording audio backend, loads the rules, lets the case
 * seed progress and creates the rewards screen. Scene queries walk the running scene afresh on
 * each call, while the save readers go to the file on disk. Whatever touches the app needs open to
 * have run first.
 */
#include "reward_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/loading_scene.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/layout.h"
#include "services/language_manager.h"
#include "services/text_placeholders.h"
#include "testing/scene_query.h"

namespace {

const char* const kConfiguration =
    "<configuration>"
    "<entry id=\"container_capacity\"><value>50</value></entry>"
    "<entry id=\"replay_experience_multiplier\"><value>0.5</value></entry>"
    "<entry id=\"max_stamina\"><value>10</value></entry>"
    "<entry id=\"seconds_per_stamina\"><value>600</value></entry>"
    "</configuration>";

const char* const kStageRewards = R"(
<stage id="1時間目"><experience>25</experience>
  <base><item><name>gold</name><quantity>100</quantity></item><item><name>umehara_item</name><quantity>1</quantity></item></base>
  <once><item><name>exotic_matter</name><quantity>3</quantity></item></once>
</stage>
<stage id="2時間目"><experience>40</experience><base/>
  <once><item><name>time_seed</name><quantity>1</quantity></item></once>
</stage>
<stage id="3時間目"><experience>10</experience><base/><once/></stage>
)";

const char* const kStudentParameters = R"(
<student><name>shujinkou</name><image_name>shujinkou</image_name>
  <range>100</range><attacktime>1</attacktime><cooltime>1</cooltime><damage>100</damage><cost>5</cost><hp>100</hp>
</student>
)";

// The comma lists are indexed by level, with entry 0 for the level a student starts at. For
// shujinkou the power list 0,0.5,0.75 turns damage 100 into 150 at level 1 and 175 at level 2, and
// the exp list 0,50,60 makes those levels cost 50 and 60.
std::string levelRecord(const std::string& name, const std::string& power, const std::string& hp,
                        const std::string& exp) {
    return "<student><name>" + name + "</name><range>0</range><speed>0</speed><power>" + power +
           "</power><hp>" + hp + "</hp><exp>" + exp +
           "</exp><ascension_unlock>99</ascension_unlock></student>";
}

std::string levelRecords() {
    std::string records = levelRecord("shujinkou", "0,0.5,0.75,0.75", "0,0,0,0", "0,50,60,1000");
    for (const char* name : {"umehara", "tennis", "hara"}) {
        records += levelRecord(name, "0", "0,0,0,0,0,0", "0,20,20,20,20,20");
    }
    return records;
}

// Depth first, a label before its own children, so the texts come out in tree order; titleOf
// relies on this to take the first one as the title. The parent's own text is not collected.
void collectTexts(const engine::Node* parent, std::vector<std::string>& texts) {
    for (const engine::Node* child : parent->getChildren()) {
        if (const auto* label = dynamic_cast<const engine::Label*>(child))
            texts.push_back(label->getString());
        collectTexts(child, texts);
    }
}

}  // namespace

void RewardTest::SetUp() {
    ASSERT_FALSE(writable.path().empty());
    writeRulesFile("Configuration.xml", kConfiguration);
    writeRulesFile("StageRewards.xml", kStageRewards);
    writeRulesFile("StudentParameters.xml", kStudentParameters);
    writeRulesFile("StudentParametersLevelUp.xml", levelRecords());
}

// Ends the app while the members it works with are still alive. soundsPlayed is declared after
// app, so it would otherwise be destroyed first, with the recording backend still set up on it.
void RewardTest::TearDown() {
    app.reset();
}

void RewardTest::writeRulesFile(const std::string& name, const std::string& contents) const {
    const std::filesystem::path path = std::filesystem::path(writable.path()) / "parameters" / name;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(engine::writeFileAtomically(path.string(), contents));
}

RoomClearedInfo RewardTest::clear(const std::string& course, bool nakamuraFullHp, bool noContinues,
                                  bool noStudentsFainted, bool shujinkouNotFainted) {
    RoomClearedInfo info;
    info.course_id = course;
    // The id must begin with its number: atoi stops at the first character that is not a digit, so
    // "1時間目" gives 1.
    info.stage_number = std::atoi(course.c_str());
    // A fixed leftover that cases count on: it reads as 7 on the remaining cost line and as 7 in a
    // container that was empty.
    info.remaining_cost = 7;
    info.nakamura_full_hp = nakamuraFullHp;
    info.no_continues = noContinues;
    info.no_students_fainted = noStudentsFainted;
    info.shujinkou_not_fainted = shujinkouNotFainted;
    return info;
}

void RewardTest::open(const RoomClearedInfo& info, const std::function<void(GameControl&)>& before) {
    // Captures info and before by value, so the callback does not lean on the lifetime of the
    // arguments, which callers pass as temporaries.
    delegate.setFirstScene([this, info, before]() -> engine::Scene* {
        engine::AudioEngine::getInstance().setBackend(
            std::make_unique<velmora_test::RecordingAudioBackend>(soundsPlayed));
        GameControl* game = GameControl::getInstance();
        game->loadParameters();
        if (before) before(*game);
        return Reward::createScene(info);
    });
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = velmora_test::assetsDir();
    options.writableFolder = writable.path();
    app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
    ASSERT_TRUE(app->launch());
    ASSERT_NE(screen(), nullptr);
}

void RewardTest::relaunch() {
    // An empty first scene keeps the rewards screen from being made, and its rewards credited, a
    // second time. It also replaces the callback that loaded the rules, so they are loaded by hand
    // below.
    delegate.setFirstScene([] { return engine::Scene::create(); });
    ASSERT_TRUE(app->restart());
    GameControl::getInstance()->loadParameters();
}

Reward* RewardTest::screen() const {
    return velmora_testing::findFirstOfType<Reward>(app->runningScene());
}

std::vector<ConfirmationBox*> RewardTest::boxes() const {
    return velmora_testing::findAllOfType<ConfirmationBox>(app->runningScene());
}

ConfirmationBox* RewardTest::topBox() const {
    const std::vector<ConfirmationBox*> all = boxes();
    return all.empty() ? nullptr : all.back();
}

std::string RewardTest::titleOf(const ConfirmationBox* box) {
    const std::vector<std::string> texts = textsOf(box);
    return texts.empty() ? std::string() : texts.front();
}

std::vector<std::string> RewardTest::textsOf(const ConfirmationBox* box) {
    std::vector<std::string> texts;
    collectTexts(box->content, texts);
    return texts;
}

// Expects exactly one button in the box and taps its centre through the app, as a player would.
// Another box may stand in its place afterwards, so callers must ask topBox again.
void RewardTest::closeTopBox() {
    ConfirmationBox* box = topBox();
    ASSERT_NE(box, nullptr);
    const std::vector<engine::Button*> buttons = velmora_testing::findAllOfType<engine::Button>(box->content);
    ASSERT_EQ(buttons.size(), 1u);
    const engine::Rect bounds = velmora_testing::worldBounds(buttons.front());
    app->tap(engine::Vec2(bounds.getMidX(), bounds.getMidY()));
}

engine::Button* RewardTest::closeButton() const {
    for (engine::Node* child : screen()->getChildren()) {
        if (auto* button = dynamic_cast<engine::Button*>(child)) return button;
    }
    return nullptr;
}

// The point is the close button's centre as the layout test pins it; if the button moves, both
// must change.
void RewardTest::tapClose() {
    app->tap(engine::Vec2(320.f, 100.f));
}

// Takes only labels lying directly in a panel that is itself a direct child of the screen, so
// texts nested deeper are left out. The tests index the result with ScreenLine, so the order must
// be kept.
std::vector<engine::Label*> RewardTest::screenLabels() const {
    std::vector<engine::Label*> labels;
    for (engine::Node* child : screen()->getChildren()) {
        if (std::string(child->getTypeName()) != "Layout") continue;
        for (engine::Node* inner : child->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(inner)) labels.push_back(label);
        }
    }
    return labels;
}

std::vector<engine::Sprite*> RewardTest::contentSprites() const {
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : screen()->getChildren()) {
        if (std::string(child->getTypeName()) != "Layout") continue;
        for (engine::Node* inner : child->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(inner)) sprites.push_back(sprite);
        }
    }
    return sprites;
}

// Needs the rules loaded, so open must come first, and a student with a profile, since at throws
// for an unknown name.
std::string RewardTest::levelUpTitle(const std::string& student) {
    return fillPlaceholders(text("student_level_up"),
                            {GameControl::getInstance()->student_profiles.at(student).name_primary});
}

std::string RewardTest::text(const std::string& key) {
    return LanguageManager::getInstance()->getStringForKey(key);
}

bool RewardTest::leftForTheStageMap() const {
    return velmora_testing::findFirstOfType<LoadingScene>(app->runningScene()) != nullptr;
}

int RewardTest::levelUpSounds() const {
    return static_cast<int>(std::count_if(
        soundsPlayed.begin(), soundsPlayed.end(),
        [](const velmora_test::HeardSound& sound) { return sound.effectName() == "level_up.mp3"; }));
}

engine::ValueMap RewardTest::savedData() const {
    return engine::FileUtils::getInstance()->getValueMapFromFile(writable.path() + "/game_info.plist");
}

int RewardTest::savedInt(const std::string& key) const {
    const engine::ValueMap data = savedData();
    const auto found = data.find(key);
    // A missing key reads as 0, so an expected 0 would not tell it from a saved 0.
    return found == data.end() ? 0 : found->second.asInt();
}
