// The rules files the game ships, read by the store's own loaders: nothing is missing or unreadable.
#include "game_control_fixture.h"

namespace {

// Shares the base fixture but points the file lookup at the assets directory, so the loaders read
// the game's own files.
class ShippedRulesTest : public GameControlTest {
  protected:
    void SetUp() override {
        GameControlTest::SetUp();
        // Set after the base SetUp, so this directory is the search path in force when a test
        // loads.
        engine::FileUtils::getInstance()->setSearchPaths({velmora_test::assetsDir()});
    }

    // The loaders report a bad file through the log, so three message fragments stand in for error
    // results.
    void expectNoComplaints() const {
        EXPECT_FALSE(loggedContaining("Error parsing"));
        EXPECT_FALSE(loggedContaining("lacks the element"));
        EXPECT_FALSE(loggedContaining("is out of range"));
    }
};

TEST_F(ShippedRulesTest, EveryFileLoadsCompleteInEveryLanguage) {
    for (int language = 1; language <= 5; ++language) {
        SCOPED_TRACE(language);
        // Dropped before the setting changes, so no manager made for the previous language answers
        // the load below.
        LanguageManager::destroyInstance();
        engine::UserDefault::getInstance()->setIntegerForKey("game_language", language);
        // Emptied on each pass, so a complaint is pinned to the language named by the trace.
        lines_.clear();
        game()->loadParameters();
        expectNoComplaints();
        EXPECT_GT(game()->getMaxStamina(), 0);
        EXPECT_FALSE(GameControl::reward_parameters.empty());
        for (const char* name :
             {"shujinkou", "umehara", "tennis", "hara", "cute", "miriota", "suibu", "tsundere", "yanki"}) {
            EXPECT_GT(GameControl::student_parameters[name].level_count, 0) << name;
            EXPECT_GT(game()->getCharacterMaxExpLevel(name), 0) << name;
            EXPECT_FALSE(game()->student_profiles[name].name_primary.empty()) << name;
        }
    }
}

TEST_F(ShippedRulesTest, EveryCourseHasAStaminaCost) {
    game()->loadParameters();
    // An empty table would let the loop below pass without checking a single course.
    ASSERT_FALSE(GameControl::reward_parameters.empty());
    for (const auto& course : GameControl::reward_parameters) {
        EXPECT_GT(game()->getStaminaCost(course.first), 0) << course.first;
    }
    EXPECT_GT(game()->getStaminaCost("final_stage"), 0);
    expectNoComplaints();
}

}  // namespace
