// The level-up box over a scene, launched headless over the build's asset folder (sheets, language
// files, profiles) and small rules files of the test's own. Every student below has the same rules:
// damage 40, cooldown 2 s, range 100 and 400 hit points; levels cost 100 then 250 (maximum level 2);
// power +25 % then +50 %, cooldown −10 % then −20 %, range +50 % twice, hit points +12.5 % then +25 %.
#include "progression/level_up_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "data/game_control.h"
#include "platform/advertising.h"
#include "services/banner_hold.h"
#include "services/confirmation_box.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/button.h"
#include "services/engine/ui/image_view.h"
#include "services/language_manager.h"
#include "support/sound_recorder.h"
#include "support/test_paths.h"
#include "testing/headless_app.h"
#include "testing/scene_query.h"

namespace {

using velmora_testing::findAllOfType;
using velmora_testing::findByName;
using velmora_testing::isShown;
using velmora_testing::worldBounds;

// The number given to the banner loaded under the box.
constexpr int kMapBannerScreen = 2;

// Each list has a second, different number. The box must show the first, so reading the wrong
// entry would show, for example, damage 90 where 40 is expected.
std::string battleRecord(const std::string& name) {
    return "<student><name>" + name + "</name><image_name>" + name +
           "</image_name><range>100,120</range><attacktime>1,1</attacktime><cooltime>2,3</cooltime>"
           "<damage>40,90</damage><cost>5,10</cost><hp>400,900</hp></student>";
}

// Entry 0 of each list belongs to a student who has not levelled up. Entry 1 of exp is the price
// of the first level-up and entry 2 the price of the second, so three entries give a maximum level
// of 2.
std::string levelRecord(const std::string& name, const std::string& exp = "0,100,250") {
    return "<student><name>" + name +
           "</name><range>0,0.5,0.5</range><speed>0,0.1,0.2</speed><power>0,0.25,0.5</power>"
           "<hp>0,0.125,0.25</hp><exp>" +
           exp + "</exp><ascension_unlock>99</ascension_unlock></student>";
}

// Each test writes its rules in SetUp, then calls open with the unlocked students and the
// experience it needs, and reads the box by the names of its parts or taps it on the screen.
class LevelUpBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(writable.path().empty());
        std::string battle;
        std::string levels;
        for (const char* name : {"umehara", "tennis", "hara"}) {
            battle += battleRecord(name);
            levels += levelRecord(name);
        }
        // Only three stat rows and no exp list past the first level: the box reads the gaps as 0.
        levels +=
            "<student><name>cute</name><range>0</range><speed>0</speed><power>0</power>"
            "<hp>0,0,0</hp><exp>0</exp><ascension_unlock>99</ascension_unlock></student>";
        // The files must be there before open, because the rules are loaded while the first scene
        // is made.
        writeRulesFile("StudentParameters.xml", battle);
        writeRulesFile("StudentParametersLevelUp.xml", levels);
    }

    // The application is destroyed here because the sound list is declared after it and would
    // otherwise go first, while the audio backend still refers to that list.
    void TearDown() override { app.reset(); }

    // Creates the parameters folder when needed. A failed write ends just this helper, though the
    // test is still marked as failed.
    void writeRulesFile(const std::string& name, const std::string& contents) const {
        const std::filesystem::path path = std::filesystem::path(writable.path()) / "parameters" / name;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(engine::writeFileAtomically(path.string(), contents));
    }

    // Launches on a scene showing the map's banner, with the box over it; `before` sets up the player's
    // progress once the rules are read.
    void open(const std::vector<std::string>& unlocked, int experience,
              const std::function<void(GameControl&)>& before = {}) {
        // The arguments are captured by value, so the scene function keeps its own copies and does
        // not depend on how long those of open live.
        delegate.setFirstScene([this, unlocked, experience, before]() -> engine::Scene* {
            // The recorder is in place before the box is created, so the tests can count the
            // sounds it plays.
            engine::AudioEngine::getInstance().setBackend(
                std::make_unique<velmora_test::RecordingAudioBackend>(soundsPlayed));
            GameControl* game = GameControl::getInstance();
            // The rules come first: unlocking, experience and the test's own preparation work on
            // loaded students.
            game->loadParameters();
            for (const std::string& name : unlocked) game->unlockCharacter(name);
            game->addExperience(experience);
            if (before) before(*game);
            // The banner is visible before the box exists. That lets a test tell that the box
            // hides it and that closing brings it back.
            platform::Advertising::getInstance().loadBanner(kMapBannerScreen);
            platform::Advertising::getInstance().showBanner();
            engine::Scene* scene = engine::Scene::create();
            scene->addChild(LevelUpBox::create(), 1136);
            return scene;
        });
        velmora_testing::HeadlessOptions options;
        options.assetsFolder = velmora_test::assetsDir();
        options.writableFolder = writable.path();
        app = std::make_unique<velmora_testing::HeadlessApp>(options, &delegate);
        ASSERT_TRUE(app->launch());
        ASSERT_NE(box(), nullptr);
        app->runFrames(1);
    }

    // Searches the running scene at each call, so it turns to null as soon as the box is closed;
    // do not keep the result across a close.
    LevelUpBox* box() const { return velmora_testing::findFirstOfType<LevelUpBox>(app->runningScene()); }

    // Gives null both when no part has the name and when the part is of another type.
    template <typename T = engine::Node>
    T* part(const std::string& name) const {
        return dynamic_cast<T*>(findByName(box(), name));
    }

    std::string label(const std::string& name) const {
        const auto* found = part<engine::Label>(name);
        return found ? found->getString() : "<none>";
    }

    // Taps the screen at the part's place and does not call its handler, so a disabled button
    // behaves as it would for a player.
    void tapPart(const std::string& name) {
        engine::Node* found = part(name);
        ASSERT_NE(found, nullptr) << name;
        tapAt(found);
    }

    void tapAt(engine::Node* node) {
        const engine::Rect bounds = worldBounds(node);
        app->tap(engine::Vec2(bounds.getMidX(), bounds.getMidY()));
        // One more frame lets a box opened or closed by the tap take effect before the checks.
        app->runFrames(1);
    }

    // The message and level-up boxes opened over the box, in drawing order.
    std::vector<ConfirmationBox*> boxesOver() const {
        return box() ? findAllOfType<ConfirmationBox>(box()) : std::vector<ConfirmationBox*>();
    }

    static std::vector<std::string> textsIn(engine::Node* root) {
        std::vector<std::string> texts;
        for (engine::Label* found : findAllOfType<engine::Label>(root)) texts.push_back(found->getString());
        return texts;
    }

    // The last box in drawing order is the one on top. It must have exactly one button, so a box
    // that offers a choice fails here and is not answered at random.
    void answerTopBox() {
        const std::vector<ConfirmationBox*> open = boxesOver();
        ASSERT_FALSE(open.empty());
        const std::vector<engine::Button*> buttons = findAllOfType<engine::Button>(open.back()->content);
        ASSERT_EQ(buttons.size(), 1u);
        tapAt(buttons.front());
    }

    // Joins the two halves of a part's name: "next" and "hp" give "next_level_up_box_stat_hp".
    static std::string row(const char* kind, const char* stat) {
        return std::string(kind) + "_level_up_box_stat_" + stat;
    }

    bool logged(const std::string& line) const { return app->logged(line); }
    size_t countLogged(const std::string& line) const { return app->countLogged(line); }
    bool bannerVisible() const { return platform::Advertising::getInstance().isBannerVisible(); }

    velmora_test::TempFolder writable;
    AppDelegate delegate;
    std::unique_ptr<velmora_testing::HeadlessApp> app;
    std::vector<velmora_test::HeardSound> soundsPlayed;
};

// The order must match the list of expected values in the first test, which pairs them by index.
const char* const kStats[] = {"power", "attack_speed", "range", "hp"};

TEST_F(LevelUpBoxTest, OpensOnTheFirstListedStudentWithTheStatsNowAndAfterTheNextLevel) {
    open({"shujinkou", "nakamura", "umehara", "tennis"}, 120);
    // All four students are unlocked, but shujinkou and nakamura are not listed, so the box opens
    // on umehara.
    EXPECT_EQ(box()->getStudents(), (std::vector<std::string>{"umehara", "tennis"}));
    EXPECT_TRUE(logged("LevelUpBox: Manual Mode"));
    EXPECT_TRUE(logged("Showing stats for: umehara"));
    // The log counts level-ups from 0, while the label shows one more: 0 of 2 is "Level 1".
    EXPECT_TRUE(logged("Stats updated for student: umehara(0/2)"));
    EXPECT_FALSE(bannerVisible()) << "the banner stays hidden under the box";

    EXPECT_EQ(label("experience"), "120");
    EXPECT_EQ(label("name"), GameControl::getInstance()->student_profiles.at("umehara").name_primary);
    EXPECT_EQ(label("level"), "Level 1");
    EXPECT_EQ(label("price"), "100");
    auto* portrait = part<engine::ImageView>("portrait");
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(velmora_testing::showsFrame(portrait->getVirtualRenderer(), "Portraits/Medium/umehara.png"));

    // The next values come from entry 1 of the bonuses: 40 x 1.25 = 50, 2 s x 0.9 = 1.8 s, 100 x
    // 1.5 = 150 and 400 x 1.125 = 450.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"40", "50"}, {"2.000s", "1.800s"}, {"100", "150"}, {"400", "450"}};
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(kStats[i]);
        EXPECT_EQ(label(row("current", kStats[i])), values[i].first);
        EXPECT_EQ(label(row("next", kStats[i])), values[i].second);
        // Two points between the value, the small arrow and the next value.
        const engine::Rect current = worldBounds(part(row("current", kStats[i])));
        const engine::Rect arrow = worldBounds(part(row("arrow", kStats[i])));
        const engine::Rect next = worldBounds(part(row("next", kStats[i])));
        // Positions are floats, so the gap is compared with a small tolerance.
        EXPECT_NEAR(arrow.getMinX() - current.getMaxX(), 2.f, 0.01f);
        EXPECT_NEAR(next.getMinX() - arrow.getMaxX(), 2.f, 0.01f);
        EXPECT_TRUE(isShown(part(row("arrow", kStats[i]))));
        EXPECT_TRUE(isShown(part(row("next", kStats[i]))));
    }
    auto* button = part<engine::Button>("level_up_button");
    EXPECT_EQ(button->getTitleText(), localizedText("level_up_box_level_up_button"));
    EXPECT_TRUE(button->isEnabled());
}

// Nakamura and shujinkou stand between the others in the unlocked list, so the arrows must step
// through the listed students and not the unlocked ones.
TEST_F(LevelUpBoxTest, ArrowsWrapAroundTheListBothWays) {
    open({"umehara", "shujinkou", "tennis", "nakamura", "hara"}, 0);
    ASSERT_EQ(box()->getStudents(), (std::vector<std::string>{"umehara", "tennis", "hara"}));
    // Drops the lines written on opening, so the checks see just what the arrows log.
    app->clearLog();
    tapPart("arrow_left");
    EXPECT_TRUE(logged("Left"));
    EXPECT_TRUE(logged("Showing stats for: hara"));
    EXPECT_EQ(box()->getSelectedStudent(), "hara");
    EXPECT_EQ(label("name"), GameControl::getInstance()->student_profiles.at("hara").name_primary);
    tapPart("arrow_right");
    EXPECT_TRUE(logged("Right"));
    EXPECT_EQ(box()->getSelectedStudent(), "umehara");
    tapPart("arrow_right");
    EXPECT_EQ(box()->getSelectedStudent(), "tennis");
    // From tennis two steps left pass umehara and wrap to hara, the last in the list.
    tapPart("arrow_left");
    tapPart("arrow_left");
    EXPECT_EQ(box()->getSelectedStudent(), "hara");
}

TEST_F(LevelUpBoxTest, TheButtonSpendsThePriceAndASecondPressWithoutEnoughShowsNoExperience) {
    open({"umehara"}, 120);
    tapPart("level_up_button");
    EXPECT_TRUE(logged("Current level: 0, Max level: 2, Required Exp: 100"));
    GameControl* game = GameControl::getInstance();
    // 120 less the price of 100 leaves 20, which is too little for the second level's 250.
    EXPECT_EQ(game->getCurrentExperience(), 20);
    EXPECT_EQ(game->getCharacterCurrentExpLevel("umehara"), 1);
    ASSERT_EQ(boxesOver().size(), 1u);
    const std::vector<std::string> gains = textsIn(boxesOver().front()->content);
    // The gains are differences between the two levels: 50 - 40, 1.8 - 2.0, 150 - 100 and 450 -
    // 400.
    for (const char* line : {"Attack: +10", "Cooldown: -0.200s", "Range: +50", "HP: +50"}) {
        EXPECT_NE(std::find(gains.begin(), gains.end(), line), gains.end()) << line;
    }
    ASSERT_EQ(soundsPlayed.size(), 1u);
    EXPECT_EQ(soundsPlayed.front().effectName(), "level_up.mp3");

    // The box shows the new level at once: range stays 150 at the next level, so its row has no next.
    EXPECT_EQ(label("experience"), "20");
    EXPECT_EQ(label("level"), "Level 2");
    EXPECT_EQ(label("price"), "250");
    EXPECT_EQ(label(row("current", "attack_speed")), "1.800s");
    // Entry 2 of the speed bonus is 0.2, and 2 s x 0.8 is 1.6 s.
    EXPECT_EQ(label(row("next", "attack_speed")), "1.600s");
    // The range bonus is 0.5 at both levels, so there is no gain to show, while hit points still
    // grow from 450 to 500.
    EXPECT_FALSE(isShown(part(row("arrow", "range"))));
    EXPECT_FALSE(isShown(part(row("next", "range"))));
    EXPECT_TRUE(isShown(part(row("next", "hp"))));

    // The message lies over the level-up box and has to be answered before the button below can be
    // pressed again.
    answerTopBox();
    ASSERT_TRUE(boxesOver().empty());
    EXPECT_FALSE(bannerVisible()) << "a box closing inside the level-up box leaves the banner hidden";
    app->clearLog();
    tapPart("level_up_button");
    EXPECT_TRUE(logged("Current level: 1, Max level: 2, Required Exp: 250"));
    EXPECT_TRUE(logged("No enough experience"));
    ASSERT_EQ(boxesOver().size(), 1u);
    const std::vector<std::string> message = textsIn(boxesOver().front()->content);
    EXPECT_NE(std::find(message.begin(), message.end(), localizedText("level_up_box_no_exp")), message.end());
    EXPECT_EQ(game->getCurrentExperience(), 20);
    EXPECT_EQ(game->getCharacterCurrentExpLevel("umehara"), 1);
    // The count is still 1, so a refused level-up plays no sound.
    EXPECT_EQ(soundsPlayed.size(), 1u);
}

TEST_F(LevelUpBoxTest, AStudentAtTheMaximumShowsNoNextValuesAndADisabledMaxButton) {
    // Levelling up directly raises the level without spending experience; the price is taken when
    // the box's button is used. That is why 1000 points are still there at the end.
    open({"tennis"}, 1000, [](GameControl& game) {
        game.levelUpCharacter("tennis");
        game.levelUpCharacter("tennis");
    });
    EXPECT_TRUE(logged("Stats updated for student: tennis(2/2)"));
    EXPECT_EQ(label("level"), "Level 3");
    // At level 2 the power bonus is 0.5, and 40 x 1.5 is 60.
    EXPECT_EQ(label(row("current", "power")), "60");
    EXPECT_EQ(label(row("current", "attack_speed")), "1.600s");
    for (const char* stat : kStats) {
        EXPECT_FALSE(isShown(part(row("arrow", stat)))) << stat;
        EXPECT_FALSE(isShown(part(row("next", stat)))) << stat;
    }
    auto* button = part<engine::Button>("level_up_button");
    EXPECT_EQ(button->getTitleText(), localizedText("level_up_box_level_up_max_button"));
    EXPECT_FALSE(button->isEnabled());
    // There is plenty of experience, so it is the maximum level that stops the tap.
    tapAt(button);
    EXPECT_TRUE(boxesOver().empty());
    EXPECT_EQ(GameControl::getInstance()->getCurrentExperience(), 1000);
}

TEST_F(LevelUpBoxTest, TheSwitchTurnsTheAutomaticModeOnAndOffAndWritesTheSetting) {
    // The setting is stored before the box is created, so the box reads it on opening and starts
    // in automatic mode.
    open({"umehara"}, 0,
         [](GameControl&) { engine::UserDefault::getInstance()->setBoolForKey("auto_level_up", true); });
    EXPECT_TRUE(logged("LevelUpBox: Auto Mode"));
    auto* modeSwitch = part<engine::Button>("mode_switch");
    EXPECT_TRUE(velmora_testing::showsFrame(modeSwitch->getRendererNormal(), "LevelUp/switch_right.png"));

    app->clearLog();
    tapAt(modeSwitch);
    // The whole log is compared, so the order of the three lines matters and an extra line fails
    // the test.
    EXPECT_EQ(app->logLines(),
              (std::vector<std::string>{"TOGGLE", "LevelUpBox: Manual Mode", "Auto Level Off"}));
    EXPECT_TRUE(velmora_testing::showsFrame(modeSwitch->getRendererNormal(), "LevelUp/switch_left.png"));
    // The default passed here is the opposite of the expected value, so a setting that was not
    // written fails the check. The later check with false works the same way.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("auto_level_up", true));

    tapAt(modeSwitch);
    EXPECT_TRUE(logged("Auto Level On"));
    EXPECT_EQ(box()->getLevelUpMode(), LevelUpMode::Auto);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("auto_level_up", false));

    app->clearLog();
    // 7 is outside the enum. It must be refused before anything changes, so both the mode and the
    // switch's picture stay as they were.
    box()->setLevelUpMode(static_cast<LevelUpMode>(7));
    EXPECT_TRUE(logged("LevelUpBox: Invalid mode!"));
    EXPECT_EQ(box()->getLevelUpMode(), LevelUpMode::Auto);
    EXPECT_TRUE(velmora_testing::showsFrame(modeSwitch->getRendererNormal(), "LevelUp/switch_right.png"));
}

TEST_F(LevelUpBoxTest, WithNoStudentToListThePanelIsEmptyAndItsControlsAreDisabled) {
    // Both students are unlocked but neither is listed. The 500 points show that experience is
    // displayed without a student and that nothing spends it.
    open({"shujinkou", "nakamura"}, 500);
    EXPECT_TRUE(box()->getStudents().empty());
    EXPECT_EQ(label("name"), "");
    EXPECT_EQ(label("price"), "");
    EXPECT_EQ(label("experience"), "500");
    EXPECT_FALSE(isShown(part("portrait")));
    for (const char* stat : kStats) EXPECT_FALSE(isShown(part(row("current", stat)))) << stat;
    for (const char* name : {"arrow_left", "arrow_right", "level_up_button"}) {
        EXPECT_FALSE(part<engine::Button>(name)->isEnabled()) << name;
    }
    app->clearLog();
    for (const char* name : {"arrow_left", "arrow_right", "level_up_button"}) tapPart(name);
    // An empty log after the three taps shows that no handler ran; a working arrow would have
    // logged its direction.
    EXPECT_TRUE(app->logLines().empty());
    EXPECT_TRUE(boxesOver().empty());
    EXPECT_EQ(GameControl::getInstance()->getCurrentExperience(), 500);
    tapPart("mode_switch");
    EXPECT_TRUE(logged("Auto Level On")) << "the mode needs no student";
}

TEST_F(LevelUpBoxTest, ATouchOnTheSurroundClosesTheBoxOnceAndGivesTheBannerBack) {
    open({"umehara"}, 0);
    app->tap(engine::Vec2(320.f, 568.f));
    app->runFrames(1);
    ASSERT_NE(box(), nullptr) << "a touch on the picture keeps the box";
    // A touch that begins on the surround and is released over the picture keeps it too.
    app->press(engine::Vec2(10.f, 10.f));
    app->moveTo(engine::Vec2(320.f, 568.f));
    app->release();
    app->runFrames(1);
    ASSERT_NE(box(), nullptr);
    EXPECT_FALSE(bannerVisible());

    // Closing takes the box out of the scene. This reference keeps the object alive so it can
    // still be questioned and closed a second time.
    engine::RefPtr<LevelUpBox> closed(box());
    app->tap(engine::Vec2(10.f, 10.f));
    app->runFrames(1);
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(closed->isClosed());
    EXPECT_TRUE(bannerVisible());
    // No hold is left open, so nothing keeps the banner hidden after the box is gone.
    EXPECT_EQ(BannerHold::openHolds(), 0);

    // A second close (a close button pressed in the same frame) changes nothing.
    platform::Advertising::getInstance().hideBanner();
    // The banner was hidden by hand just before, so a close that gave it back twice would make it
    // visible again.
    closed->closeBox();
    EXPECT_FALSE(bannerVisible());
}

// The button must end in the same state as a touch on the surround: the box gone and the banner
// back.
TEST_F(LevelUpBoxTest, TheCloseButtonClosesTheBox) {
    open({"umehara"}, 0);
    tapPart("close_button");
    EXPECT_EQ(box(), nullptr);
    EXPECT_TRUE(bannerVisible());
}

TEST_F(LevelUpBoxTest, LevelListsShorterThanTheMaximumReadAsZeroAndAreLoggedOnce) {
    // cute has no battle record and lists only one entry of each bonus and of exp.
    open({"cute", "umehara"}, 0);
    // Without a battle record the base damage is 0, and the box still opens on this student.
    EXPECT_EQ(label(row("current", "power")), "0");
    EXPECT_EQ(label("price"), "0");
    // With two students listed, two steps right lead through umehara back to cute, which shows the
    // same gaps a second time.
    tapPart("arrow_right");
    tapPart("arrow_right");
    EXPECT_EQ(box()->getSelectedStudent(), "cute");
    // The gaps have been read for two showings, yet each is logged a single time.
    EXPECT_EQ(countLogged("GameControl: cute has no exp entry 1; it reads as 0"), 1u);
    EXPECT_EQ(countLogged("GameControl: cute has no damage entry 0; it reads as 0"), 1u);
    EXPECT_EQ(countLogged("GameControl: cute has no power entry 1; it reads as 0"), 1u);
}

}  // namespace
