// The save file: first-run values, the reset of a file without "game_started", what survives a restart.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>

#include "game_control_fixture.h"
#include "support/case_name.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST_F(GameControlTest, FirstRunWritesTheStartingValuesAndTheGift) {
    game();
    const ValueMap saved = savedData();
    for (const char* key : {"last_completed_stage", "last_completed_manga", "current_experience",
                            "current_shujinkou_experience", "total_experience", "current_gold"}) {
        ASSERT_TRUE(saved.count(key)) << key;
        EXPECT_EQ(saved.at(key), Value(0)) << key;
    }
    EXPECT_EQ(saved.at("current_exotic_matter"), Value(2));
    EXPECT_EQ(saved.at("current_time_seeds"), Value(5));
    EXPECT_EQ(saved.at("last_absolute_time").asDouble(), kStartTime);
    EXPECT_EQ(saved.at("game_started"), Value(true));
    for (const char* key : {"cleared_stages", "equipped_gear", "unlocked_gear", "character_levels"}) {
        ASSERT_TRUE(saved.count(key)) << key;
        EXPECT_EQ(saved.at(key), Value(ValueMap())) << key;
    }
    EXPECT_EQ(saved.at("current_items"), Value(ValueMap{{"shujinkou_item", 2}, {"shujinkou_item_2", 2}}));
    for (const char* absent : {"current_energy_drinks", "current_glove_durability", "contained_cost",
                               "unlocked_characters", "restore_info"}) {
        EXPECT_FALSE(saved.count(absent)) << absent;
    }
    EXPECT_TRUE(logged("Added 2 shujinkou_item item(s) -> Current count:2."));
    EXPECT_EQ(game()->getCurrentEnergyDrinks(), 0);
    EXPECT_EQ(game()->getUnlockedCharacters(), std::vector<std::string>{});
}

TEST_F(GameControlTest, FirstRunWithoutConfigurationStartsWithNoStamina) {
    removeAsset("parameters/Configuration.xml");
    EXPECT_EQ(game()->getCurrentStamina(), 0);
    EXPECT_EQ(game()->getMaxStamina(), 0);
    EXPECT_TRUE(
        logged("GameControl: Error parsing the 'Game Configuration Parameters File' with name -> "
               "parameters/Configuration.xml"));
}

TEST_F(GameControlTest, ASaveFileWithoutGameStartedIsResetButKeepsKeysTheResetDoesNotName) {
    writeSaveFile(ValueMap{{"current_gold", 900},
                           {"unlocked_characters", ValueVector{Value("tennis")}},
                           {"current_energy_drinks", 4}});
    EXPECT_EQ(game()->getCurrentGold(), 0);
    EXPECT_EQ(game()->getCurrentExoticMatter(), 2);
    EXPECT_TRUE(game()->isUnlockedCharacter("tennis"));
    EXPECT_EQ(game()->getCurrentEnergyDrinks(), 4);
    EXPECT_EQ(savedData().at("game_started"), Value(true));
}

TEST_F(GameControlTest, AStartedSaveFileIsTakenAsItIs) {
    writeSaveFile(ValueMap{{"game_started", true},
                           {"current_gold", 900},
                           {"current_exotic_matter", 1},
                           {"current_time_seeds", 3},
                           {"last_absolute_time", kStartTime}});
    EXPECT_EQ(game()->getCurrentGold(), 900);
    EXPECT_EQ(game()->getCurrentExoticMatter(), 1);
    EXPECT_EQ(game()->getCurrentItems("shujinkou_item"), 0);
}

TEST_F(GameControlTest, AnUnreadableSaveFileIsKeptAsideBeforeNewDataReplacesIt) {
    const std::string torn = "<?xml version=\"1.0\"?><plist><dict><key>current_gold</key><integer>9";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(torn, savePath()));
    EXPECT_EQ(game()->getCurrentGold(), 0);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(savePath() + ".unreadable"), torn);
    EXPECT_TRUE(loggedContaining("GameControl: The save file could not be read; it is kept as"));
    EXPECT_EQ(savedData().at("game_started"), Value(true));
}

// Each launch over a torn save keeps a copy under a name no earlier copy holds.
TEST_F(GameControlTest, EveryUnreadableSaveIsKeptBesideTheEarlierOnes) {
    const std::string torn[] = {"<plist><dict><key>current_gold</key><integer>1",
                                "<plist><dict><key>current_gold</key><integer>2", "not a property list"};
    for (const std::string& contents : torn) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(contents, savePath()));
        restart();
        game();
    }
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    EXPECT_EQ(files->getStringFromFile(savePath() + ".unreadable"), torn[0]);
    EXPECT_EQ(files->getStringFromFile(savePath() + ".unreadable.2"), torn[1]);
    EXPECT_EQ(files->getStringFromFile(savePath() + ".unreadable.3"), torn[2]);
    EXPECT_TRUE(logged("GameControl: The save file could not be read; it is kept as '" + savePath() +
                       ".unreadable.3' and new data starts."));
}

// What a launch can find at the save path that is there but cannot be read.
struct UnreadableSave {
    const char* name;
    std::function<void(const std::string& savePath)> makeUnreadable;
    const char* reason;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UnreadableSave& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableSaveTest : public GameControlTest, public ::testing::WithParamInterface<UnreadableSave> {};

// Only an absent file is a first run: an unreadable one may hold the progress, so nothing writes over it.
TEST_P(UnreadableSaveTest, IsLeftUntouchedAndTheGameGoesOnInMemory) {
    const UnreadableSave& c = GetParam();
    writeSaveFile(ValueMap{{"game_started", true},
                           {"current_gold", 900},
                           {"current_time_seeds", 3},
                           {"last_absolute_time", kStartTime}});
    const std::string before = saveFileBytes();
    c.makeUnreadable(savePath());
    const std::vector<std::string> entriesBefore = writableEntries();

    GameControl* g = game();
    EXPECT_TRUE(g->addGold(5));
    EXPECT_TRUE(g->addItems("tennis_item", 1));
    g->unlockCharacter("tennis");
    EXPECT_EQ(g->getCurrentGold(), 5);
    EXPECT_EQ(g->getCurrentItems("shujinkou_item"), 2);
    EXPECT_TRUE(g->isUnlockedCharacter("tennis"));
    EXPECT_FALSE(g->saveGameDataFile());

    EXPECT_EQ(writableEntries(), entriesBefore);  // nothing kept aside, nothing new
    EXPECT_EQ(log_.countContaining("GameControl: The save file '" + savePath() +
                                   "' exists but cannot be read (" + c.reason + ")"),
              1);
    EXPECT_EQ(log_.countContaining("GameControl: Progress is not written to '" + savePath() + "'"), 1);

    // Once it can be read again, the progress is all there.
    engine::setFileReadFaultForTests("", engine::FileReadStep::OPEN, 0);
    if (std::filesystem::is_directory(savePath())) return;
    EXPECT_EQ(saveFileBytes(), before);
    restart();
    EXPECT_EQ(game()->getCurrentGold(), 900);
    EXPECT_EQ(game()->getCurrentStamina(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSaveTest,
                         ::testing::Values(UnreadableSave{"noPermission",
                                                          [](const std::string& path) {
                                                              engine::setFileReadFaultForTests(
                                                                  path, engine::FileReadStep::OPEN, EACCES);
                                                          },
                                                          "Permission denied"},
                                           UnreadableSave{"tooManyOpenFiles",
                                                          [](const std::string& path) {
                                                              engine::setFileReadFaultForTests(
                                                                  path, engine::FileReadStep::OPEN, EMFILE);
                                                          },
                                                          "Too many open files"},
                                           UnreadableSave{"ioError",
                                                          [](const std::string& path) {
                                                              engine::setFileReadFaultForTests(
                                                                  path, engine::FileReadStep::READ, EIO);
                                                          },
                                                          "Input/output error"},
                                           UnreadableSave{"folderInItsPlace",
                                                          [](const std::string& path) {
                                                              std::filesystem::remove(path);
                                                              std::filesystem::create_directories(path +
                                                                                                  "/inside");
                                                          },
                                                          "a folder stands in its place"}),
                         velmora_test::caseName<UnreadableSave>);

// A torn save that cannot even be copied aside stays where it is, whatever is saved later.
TEST_F(GameControlTest, ATornSaveThatCannotBeKeptAsideIsNeverWrittenOver) {
    const std::string torn = "<plist><dict><key>current_gold</key><integer>9";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(torn, savePath()));
    engine::setAtomicWriteFaultForTests(engine::AtomicWriteStage::RENAME);
    game();
    engine::setAtomicWriteFaultForTests(engine::AtomicWriteStage::NONE);
    EXPECT_TRUE(game()->addGold(10));
    EXPECT_EQ(saveFileBytes(), torn);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(savePath() + ".unreadable"));
    EXPECT_TRUE(logged("GameControl: The save file '" + savePath() +
                       "' could not be read nor kept aside; it is left as it is and this session's progress "
                       "is kept in memory only."));
}

// Whenever the game logs, a kill could strike: from the first write on, the file on disk must hold the
// whole first run, gift included.
TEST_F(GameControlTest, TheFirstRunIsOneWriteWithTheStartingGift) {
    std::vector<std::string> startedWithoutGift;
    bool reading = false;  // reading the file may log too
    const engine::LogSink previous = engine::setLogSink([&](const std::string& line) {
        previous(line);
        if (reading) return;
        reading = true;
        const ValueMap onDisk = savedData();
        reading = false;
        const bool started = onDisk.count("game_started") > 0;
        const bool gift =
            onDisk.count("current_items") &&
            onDisk.at("current_items") == Value(ValueMap{{"shujinkou_item", 2}, {"shujinkou_item_2", 2}}) &&
            onDisk.count("current_exotic_matter") && onDisk.at("current_exotic_matter") == Value(2);
        if (started && !gift) startedWithoutGift.push_back(line);
    });
    game();
    engine::setLogSink(previous);
    EXPECT_EQ(startedWithoutGift, std::vector<std::string>{});
    EXPECT_TRUE(logged("Added 2 shujinkou_item item(s) -> Current count:2."));
    EXPECT_TRUE(logged("Added 2 shujinkou_item_2 item(s) -> Current count:2."));
    EXPECT_EQ(savedData().at("current_exotic_matter"), Value(2));
}

TEST_F(GameControlTest, EveryValueKindSurvivesARestart) {
    game()->addGold(1234);
    game()->addExperience(50);
    game()->addExperience(-20);
    game()->addEnergyDrinks(3);
    game()->addGloveDurability(6);
    game()->addItems("umehara_item", 5);
    game()->addItems("container", 1);
    game()->unlockSigSauer();
    game()->unlockCharacter("umehara");
    game()->unlockCharacter("tennis");
    game()->unlockStage(7);
    game()->updateLastCompletedManga(3);
    game()->setStageClearInfo(2, StageClearInfo{"2時間目", 3}, {});
    game()->setLastAbsoluteTime(kStartTime - 12.345678);

    RestoreInfo point;
    point.course_id = "3時間目";
    point.wave_number = 2;
    point.current_cost = 45;
    point.nakamura_hp = 870;
    point.continue_used = true;
    point.student_fainted = true;
    point.cost_multiplier = 0.75f;
    point.students = {{"umehara", 120, 1, 208.5f, 448.f}, {"tennis", 0, 2, 432.f, 560.25f}};
    game()->saveRestoreInfo(point);

    restart();
    GameControl* g = game();
    EXPECT_EQ(g->getCurrentGold(), 1234);
    EXPECT_EQ(g->getCurrentExperience(), 30);
    EXPECT_EQ(g->getTotalExperience(), 50);
    EXPECT_EQ(g->getCurrentEnergyDrinks(), 3);
    EXPECT_EQ(g->getGloveDurability(), 6);
    EXPECT_EQ(g->getCurrentItems("umehara_item"), 5);
    EXPECT_TRUE(g->isUnlockedContainer());
    EXPECT_EQ(g->getContainedCost(), 20);
    EXPECT_TRUE(g->isUnlockedSigSauer());
    EXPECT_FALSE(g->isUnlockedM27());
    EXPECT_EQ(g->getUnlockedCharacters(), (std::vector<std::string>{"umehara", "tennis"}));
    EXPECT_EQ(g->getLastCompletedStage(), 7);
    EXPECT_EQ(g->getLastCompletedManga(), 3);
    EXPECT_EQ(g->getStageClearInfo("2時間目").clear_state, 3);
    EXPECT_EQ(g->getLastAbsoluteTime(), kStartTime - 12.345678);

    const RestoreInfo loaded = g->loadRestoreInfo();
    EXPECT_EQ(loaded.course_id, "3時間目");
    EXPECT_EQ(loaded.wave_number, 2);
    EXPECT_EQ(loaded.current_cost, 45);
    EXPECT_EQ(loaded.nakamura_hp, 870);
    EXPECT_TRUE(loaded.continue_used);
    EXPECT_FALSE(loaded.shujinkou_fainted);
    EXPECT_TRUE(loaded.student_fainted);
    EXPECT_EQ(loaded.cost_multiplier, 0.75f);
    ASSERT_EQ(loaded.students.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded.students[i].name, point.students[i].name);
        EXPECT_EQ(loaded.students[i].hp, point.students[i].hp);
        EXPECT_EQ(loaded.students[i].ascension_level, point.students[i].ascension_level);
        EXPECT_EQ(loaded.students[i].x, point.students[i].x);
        EXPECT_EQ(loaded.students[i].y, point.students[i].y);
    }
    EXPECT_TRUE(logged("GameControl: Restore info found, course id:3時間目, wave number:2."));
}

TEST_F(GameControlTest, ShujinkouExperienceReachesTheFileOnlyWithTheNextSave) {
    game()->setCurrentShujinkouExperience(40);
    EXPECT_EQ(game()->getCurrentShujinkouExperience(), 40);
    EXPECT_EQ(savedData().at("current_shujinkou_experience"), Value(0));

    restart();
    EXPECT_EQ(game()->getCurrentShujinkouExperience(), 0);
    game()->setCurrentShujinkouExperience(40);
    game()->addGold(1);
    EXPECT_EQ(savedData().at("current_shujinkou_experience"), Value(40));
}

}  // namespace

// An independent reader must understand the file: the save is a standard property list.
TEST_F(GameControlTest, AFreshInstallsSaveFileReadsBackWithPythonsPlistlib) {
    game();
    if (std::system("python3 -c 'import plistlib' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 here";
    const std::string script =
        "import plistlib,sys\n"
        "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
        "assert d['game_started'] is True\n"
        "assert d['current_exotic_matter'] == 2 and type(d['current_exotic_matter']) is int\n"
        "assert d['current_items'] == {'shujinkou_item': 2, 'shujinkou_item_2': 2}\n"
        "assert d['current_time_seeds'] == 5 and d['current_gold'] == 0\n"
        "assert d['cleared_stages'] == {} and d['character_levels'] == {}\n"
        "assert abs(d['last_absolute_time'] - 1700000000.0) < 1e-6\n";
    const std::string scriptPath = savePath() + ".check.py";
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(std::system(("python3 " + scriptPath + " " + savePath()).c_str()), 0);
}
