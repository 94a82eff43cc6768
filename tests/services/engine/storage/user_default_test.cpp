/*
 * Exercises the settings store through its single shared instance. A value set here goes to a
 * property list in the writable folder, and destroying the instance makes the next use read that
 * file, so restart() separates what was saved from what was only in memory. A table runs one set,
 * read, restart, read sequence over the value kinds. The tests after it cover conversion,
 * deletion, the moment the file is located, unusable files and failed writes, the last two by
 * faults set in the file layer.
 */
#include "services/engine/storage/user_default.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>

#include "services/engine/storage/plist.h"
#include "storage_fixture.h"

namespace {

using engine::UserDefault;
using engine::Value;

// Asks for the instance on each call, so a test can go on using settings() after restart() has
// destroyed the earlier one.
UserDefault* settings() {
    return UserDefault::getInstance();
}

// A restart: the in-memory copy goes, the next use reads the file again.
void restart() {
    UserDefault::destroyInstance();
}

// One row of the table. The getters differ by value kind, so a row carries functions instead of a
// value. expectStored reads with a default unlike the stored value, so a lost value cannot pass as
// a kept one.
struct Setting {
    const char* name;
    std::function<void()> set;
    std::function<void()> expectStored;
    std::function<void()> expectDefault;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Setting& c, std::ostream* os) {
    *os << c.name;
}

class UserDefaultPersistenceTest : public StorageTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(UserDefaultPersistenceTest, SurvivesARestart) {
    const Setting& c = GetParam();
    c.expectDefault();
    c.set();
    // The same check runs twice: here the value may still come from memory, after restart() it can
    // only come from the file.
    c.expectStored();
    restart();
    c.expectStored();
}

// The integer row stores 0 and reads with -1, so a stored zero is told apart from a missing key.
// The float and double rows compare exactly: 0.1 + 0.2 is not the double 0.3, so a file that
// rounded it would fail. The string with a NUL is built with its length, 5, because a plain
// literal would end after "AB"; its markup neighbour needs escaping in the file.
INSTANTIATE_TEST_SUITE_P(
    Table, UserDefaultPersistenceTest,
    ::testing::Values(
        Setting{"bool", [] { settings()->setBoolForKey("intro_read", true); },
                [] { EXPECT_TRUE(settings()->getBoolForKey("intro_read", false)); },
                [] { EXPECT_TRUE(settings()->getBoolForKey("intro_read", true)); }},
        Setting{"boolFalse", [] { settings()->setBoolForKey("show_shield_tutorial", false); },
                [] { EXPECT_FALSE(settings()->getBoolForKey("show_shield_tutorial", true)); },
                [] { EXPECT_TRUE(settings()->getBoolForKey("show_shield_tutorial", true)); }},
        Setting{"integer", [] { settings()->setIntegerForKey("last_free_stamina_day", 0); },
                [] { EXPECT_EQ(settings()->getIntegerForKey("last_free_stamina_day", -1), 0); },
                [] { EXPECT_EQ(settings()->getIntegerForKey("last_free_stamina_day", -1), -1); }},
        Setting{"float", [] { settings()->setFloatForKey("volume_bgm", 0.8f); },
                [] { EXPECT_EQ(settings()->getFloatForKey("volume_bgm", 1.f), 0.8f); },
                [] { EXPECT_EQ(settings()->getFloatForKey("volume_bgm", 1.f), 1.f); }},
        Setting{"double", [] { settings()->setDoubleForKey("precise", 0.1 + 0.2); },
                [] { EXPECT_EQ(settings()->getDoubleForKey("precise", 0.0), 0.1 + 0.2); },
                [] { EXPECT_EQ(settings()->getDoubleForKey("precise", 2.0), 2.0); }},
        Setting{"string", [] { settings()->setStringForKey("reward_code", "ABC<&>123 時間"); },
                [] { EXPECT_EQ(settings()->getStringForKey("reward_code", ""), "ABC<&>123 時間"); },
                [] { EXPECT_EQ(settings()->getStringForKey("reward_code", "none"), "none"); }},
        Setting{"stringWithNul", [] { settings()->setStringForKey("reward_code", std::string("AB\0CD", 5)); },
                [] { EXPECT_EQ(settings()->getStringForKey("reward_code", ""), std::string("AB\0CD", 5)); },
                [] { EXPECT_EQ(settings()->getStringForKey("reward_code", "none"), "none"); }},
        Setting{"emptyString", [] { settings()->setStringForKey("notification_payload", ""); },
                [] {
                    // An empty string is a stored value: the key exists and the default "x" must
                    // not come back.
                    EXPECT_TRUE(settings()->hasKey("notification_payload"));
                    EXPECT_EQ(settings()->getStringForKey("notification_payload", "x"), "");
                },
                [] { EXPECT_FALSE(settings()->hasKey("notification_payload")); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(StorageTest, SettingsLiveInTheWritableFolderAsAPropertyList) {
    settings()->setIntegerForKey("game_language", 1);
    settings()->setFloatForKey("volume_sfx", 0.5f);
    const std::string path = writable() + "UserDefault.plist";
    EXPECT_EQ(settings()->getFilePath(), path);
    // Reads the file with no restart or flush in between, so each setter must have written it
    // before returning.
    const engine::ValueMap stored = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    EXPECT_EQ(stored.at("game_language"), Value(1));
    EXPECT_EQ(stored.at("volume_sfx").asFloat(), 0.5f);
}

TEST_F(StorageTest, ValuesReadInTheKindAsked) {
    settings()->setIntegerForKey("number", 1);
    settings()->setStringForKey("text", "12");
    // The conversions below then work on values parsed from the file: the integer 1 reads as true,
    // 1.f and "1", and the text "12" as 12.
    restart();
    EXPECT_TRUE(settings()->getBoolForKey("number"));
    EXPECT_EQ(settings()->getFloatForKey("number"), 1.f);
    EXPECT_EQ(settings()->getIntegerForKey("text"), 12);
    EXPECT_EQ(settings()->getStringForKey("number"), "1");
}

TEST_F(StorageTest, DeletedKeysStayDeletedAfterARestart) {
    settings()->setBoolForKey("give_promo_glove", true);
    settings()->setBoolForKey("started", true);
    settings()->deleteValueForKey("give_promo_glove");
    // Deleting an unknown key must leave the other entries alone; "started" is checked for that
    // after the restart.
    settings()->deleteValueForKey("never_set");
    EXPECT_FALSE(settings()->hasKey("give_promo_glove"));
    restart();
    EXPECT_FALSE(settings()->hasKey("give_promo_glove"));
    EXPECT_TRUE(settings()->hasKey("started"));
}

TEST_F(StorageTest, TheFileIsReadOnFirstUseNotAtCreation) {
    UserDefault* store = settings();
    // The folder changes after the instance exists but before its first use. The file turning up
    // under "later" shows that the path is settled at first use.
    engine::FileUtils::getInstance()->setWritablePath(root_ + "/later");
    store->setBoolForKey("game_downloaded", true);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(root_ + "/later/UserDefault.plist"));
}

TEST_F(StorageTest, ASettingsFileInTheAssetFoldersIsNotThePlayers) {
    makeFile("assets/UserDefault.plist",
             engine::plist::serialize(engine::ValueMap{{"started", Value(true)}}));
    // The search path now leads to a file of the right name, so a lookup through the asset folders
    // would find "started".
    engine::FileUtils::getInstance()->setSearchPaths({root_ + "/assets"});
    EXPECT_FALSE(settings()->hasKey("started"));
}

TEST_F(StorageTest, AnUnreadableFileStartsEmptyAndIsReplacedByTheNextChange) {
    // Cut off inside a number: the expected 1.f shows that no half-parsed 0 is taken from it.
    makeFile("writable/UserDefault.plist", "<plist><dict><key>volume_bgm</key><real>0.");
    EXPECT_EQ(settings()->getFloatForKey("volume_bgm", 1.f), 1.f);
    EXPECT_TRUE(logged("is not a valid settings file; starting empty, the next change replaces it"));
    settings()->setFloatForKey("volume_bgm", 0.25f);
    restart();
    EXPECT_EQ(settings()->getFloatForKey("volume_bgm", 1.f), 0.25f);
}

// Settings that cannot be read may still be there: changes stay in memory and the file is not replaced.
TEST_F(StorageTest, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    settings()->setBoolForKey("give_starting_gold", true);
    const std::string path = settings()->getFilePath();
    const std::string before = engine::FileUtils::getInstance()->getStringFromFile(path);
    restart();
    // Set after restart(), so the fault meets the new instance's first read.
    engine::setFileReadFaultForTests(path, engine::FileReadStep::OPEN, EACCES);
    EXPECT_FALSE(settings()->getBoolForKey("give_starting_gold"));
    settings()->setIntegerForKey("game_language", 2);
    settings()->setBoolForKey("started", true);
    EXPECT_EQ(settings()->getIntegerForKey("game_language"), 2);
    EXPECT_TRUE(logged("UserDefault: '" + path + "' cannot be read (Permission denied)"));
    // Two settings were changed, but the warning comes once.
    EXPECT_EQ(log_.countContaining("UserDefault: settings are not written to '" + path + "'"), 1);

    engine::setFileReadFaultForTests("", engine::FileReadStep::OPEN, 0);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path), before);
    // The running instance never got the file's contents; a new one reads them now that reading
    // works again.
    restart();
    EXPECT_TRUE(settings()->getBoolForKey("give_starting_gold"));
}

TEST_F(StorageTest, AFailedWriteKeepsTheValueForTheNextSuccessfulOne) {
    settings()->setIntegerForKey("game_language", 2);
    // The write fails at its rename step, so the new value is in memory but not in the file.
    engine::setAtomicWriteFaultForTests(engine::AtomicWriteStage::RENAME);
    settings()->setBoolForKey("auto_level_up", true);
    EXPECT_TRUE(settings()->getBoolForKey("auto_level_up"));
    EXPECT_TRUE(logged("writeFileAtomically: renaming"));
    engine::setAtomicWriteFaultForTests(engine::AtomicWriteStage::NONE);
    // Each write saves the whole store, so this one also carries auto_level_up, whose own write
    // failed.
    settings()->setBoolForKey("started", true);
    restart();
    EXPECT_EQ(settings()->getIntegerForKey("game_language"), 2);
    EXPECT_TRUE(settings()->getBoolForKey("auto_level_up"));
    EXPECT_TRUE(settings()->getBoolForKey("started"));
}

}  // namespace
