// The credits launched headless as the game's first scene, on a manual clock of 1/60 s frames, over the
// build's assets and a small campaign of the test's own (the stage map a final tap leads to). Cases read
// what the player sees at chosen moments of the sequence and tap the link and the black cover.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/loading_scene.h"
#include "platform/url_opener.h"
#include "progression/select_course.h"
#include "services/audio_manager.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/scene/label.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/user_default.h"
#include "services/engine/ui/image_view.h"
#include "services/engine/ui/layout.h"
#include "services/font_type.h"
#include "services/language_manager.h"
#include "story/credits_scene.h"
#include "support/campaign_files.h"
#include "support/case_name.h"
#include "support/game_test.h"
#include "support/sound_recorder.h"
#include "testing/scene_query.h"
#include "testing/stage_road.h"

namespace {

// The staff text and the closing text are both held to this line height; the link label's is not
// checked.
constexpr float kLineHeight = 26.f;
// The steps sampled by the moments below add up to this: 1.5 s of background fade, 8 s of scroll,
// a 29.5 s pause, 7 s for the cover and 0.2 s for the closing text. The tap cases stop 0.1 s to
// either side of it.
constexpr double kSequenceEnd = 46.2;
const char* const kThanksPage = "https://velmora.game/thanks";

// The layer's children in the order they are drawn.
struct Parts {
    engine::ImageView* background = nullptr;
    engine::Label* staffText = nullptr;
    engine::Layout* blackCover = nullptr;
    engine::Label* closingText = nullptr;
    engine::Layout* linkPanel = nullptr;
};

// credits() and parts() read the running scene, so open() has to come first. Both search again on
// each call and keep no node, which is how a case can tell that the credits have been left.
class CreditsTest : public velmora_test::GameTest {
  protected:
    // Launches on the credits in `language`; the first frame shows them.
    void open(GameLanguage language = GameLanguage::English) {
        // Written before the launch, so that the campaign is in the writable folder by the time
        // the game reads it.
        ASSERT_TRUE(velmora_test::writeCampaignFiles(writable.path(), 1, {}));
        // The factory is only stored here and runs after launch(), so it captures `language` by
        // value.
        delegate.setFirstScene(velmora_testing::afterTheRules([this, language] {
            // The recorder goes in before the scene is made; otherwise the credits music could
            // start on another backend and be absent from `heard`.
            engine::AudioEngine::getInstance().setBackend(
                std::make_unique<velmora_test::RecordingAudioBackend>(heard));
            engine::UserDefault::getInstance()->setIntegerForKey(LanguageManager::kLanguageSettingKey,
                                                                 static_cast<int>(language));
            // Dropping the instance after the setting is stored makes the next getInstance() build
            // a new one, so the scene's texts come in the case's language.
            LanguageManager::destroyInstance();
            return CreditsScene::createScene();
        }));
        ASSERT_TRUE(app->launch());
        app->runFrames(1);
        ASSERT_NE(credits(), nullptr);
    }

    // Frames until the app's clock reads `seconds` (the sequence starts with the first frame).
    void runUntilSecond(double seconds) { app->runSeconds(seconds - app->elapsedSeconds()); }

    // Null once another scene has replaced the credits; the tap cases use this to tell staying
    // from leaving.
    CreditsScene* credits() const {
        return velmora_testing::findFirstOfType<CreditsScene>(app->runningScene());
    }

    // The pointers are borrowed from the running scene, so a result is good only while the credits
    // are up.
    Parts parts() const {
        Parts found;
        const auto& children = credits()->getChildren();
        // Any other child count leaves all five pointers null, and a child of the wrong type
        // leaves its own null. The callers' null checks then fail; an ASSERT cannot stand here
        // because it needs a function returning void.
        if (children.size() != 5) return found;
        found.background = dynamic_cast<engine::ImageView*>(children[0]);
        found.staffText = dynamic_cast<engine::Label*>(children[1]);
        found.blackCover = dynamic_cast<engine::Layout*>(children[2]);
        found.closingText = dynamic_cast<engine::Label*>(children[3]);
        found.linkPanel = dynamic_cast<engine::Layout*>(children[4]);
        return found;
    }

    static std::string text(const std::string& key) {
        return LanguageManager::getInstance()->getStringForKey(key);
    }
    // The cases compare this whole list, so they rely on it being empty when they start.
    const std::vector<std::string>& openedUrls() const {
        return platform::UrlOpener::getInstance().getOpenedUrls();
    }

    // Filled by the backend that open() installs, in the order the sounds are played, so back() is
    // the latest one.
    std::vector<velmora_test::HeardSound> heard;
};

TEST_F(CreditsTest, LaysOutItsPartsInDrawingOrderWithTheStaffTextBelowTheScreen) {
    open();
    const Parts p = parts();
    ASSERT_NE(p.background, nullptr);
    ASSERT_NE(p.staffText, nullptr);
    ASSERT_NE(p.blackCover, nullptr);
    ASSERT_NE(p.closingText, nullptr);
    ASSERT_NE(p.linkPanel, nullptr);
    // Opaque black behind everything, so the background fades in from black.
    EXPECT_EQ(credits()->getColor4B(), engine::Color4B(0, 0, 0, 255));

    EXPECT_TRUE(velmora_testing::showsFrame(p.background->getVirtualRenderer(), "Credits/bg.png"));
    EXPECT_EQ(velmora_testing::worldBounds(p.background), engine::Rect(0.f, 0.f, 640.f, 1136.f));

    EXPECT_EQ(p.staffText->getString(), text("credits_text"));
    EXPECT_EQ(p.staffText->getTextColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_EQ(p.staffText->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(p.staffText->getLineHeight(), kLineHeight);
    // World bounds take in the anchor and the parents, so these checks hold however the text is
    // attached.
    const engine::Rect staff = velmora_testing::worldBounds(p.staffText);
    EXPECT_FLOAT_EQ(staff.getMinX(), 70.f);
    // The y axis points up, so a top edge at 0 puts the whole text under the screen.
    EXPECT_FLOAT_EQ(staff.getMaxY(), 0.f) << "the staff text starts just below the bottom edge";
    EXPECT_LE(staff.size.width, 500.f);

    EXPECT_EQ(velmora_testing::worldBounds(p.blackCover), engine::Rect(0.f, 0.f, 640.f, 1136.f));
    EXPECT_EQ(p.blackCover->getBackGroundColorType(), engine::Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(p.blackCover->getBackGroundColor(), engine::Color3B::black());

    EXPECT_EQ(p.closingText->getString(), text("credits_copyright_text"));
    EXPECT_EQ(p.closingText->getTextColor(), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(p.closingText->getLineHeight(), kLineHeight);
    // The middle of the 640 x 1136 screen.
    EXPECT_EQ(velmora_testing::worldCentre(p.closingText), engine::Vec2(320.f, 568.f));
    EXPECT_LE(p.closingText->getContentSize().width, 400.f);

    // The link panel is exactly its label, hung 5 points below the closing text's lower-left corner.
    ASSERT_EQ(p.linkPanel->getChildren().size(), 1u);
    auto* link = dynamic_cast<engine::Label*>(p.linkPanel->getChildren().front());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->getString(), text("credits_copyright_link"));
    EXPECT_EQ(link->getTextColor(), engine::Color4B(255, 255, 255, 255));
    const engine::Rect closing = velmora_testing::worldBounds(p.closingText);
    const engine::Rect panel = velmora_testing::worldBounds(p.linkPanel);
    // Equal bounds make the area that takes the tap exactly the visible link text.
    EXPECT_EQ(panel, velmora_testing::worldBounds(link));
    EXPECT_FLOAT_EQ(panel.getMinX(), closing.getMinX());
    EXPECT_FLOAT_EQ(panel.getMaxY(), closing.getMinY() - 5.f);

    // The background has begun its fade; the cover, the closing text and the link wait for the end.
    EXPECT_LT(p.background->getOpacity(), 10);
    // One frame into the 1.5 s fade the opacity is about 255 / 90, roughly 3.
    EXPECT_FALSE(velmora_testing::isShown(p.blackCover));
    EXPECT_FALSE(velmora_testing::isShown(p.closingText));
    EXPECT_FALSE(velmora_testing::isShown(p.linkPanel));
}

struct LanguageCase {
    const char* name;
    GameLanguage language;
    const char* font;
};

// googletest finds this overload by the type's namespace and prints the language name for a
// failing row instead of the struct's raw bytes.
void PrintTo(const LanguageCase& row, std::ostream* out) {
    *out << row.name;
}

class CreditsLanguageTest : public CreditsTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(CreditsLanguageTest, SetsItsTextsInTheCreditsFontAndScrollsTheWholeStaffTextOnScreen) {
    const LanguageCase& c = GetParam();
    open(c.language);
    const Parts p = parts();
    ASSERT_NE(p.linkPanel, nullptr);
    EXPECT_EQ(p.staffText->getFontName(), c.font);
    EXPECT_EQ(p.closingText->getFontName(), c.font);
    EXPECT_EQ(dynamic_cast<engine::Label*>(p.linkPanel->getChildren().front())->getFontName(), c.font);

    // Once scrolled, the text reads from just under the top edge to near the bottom, nothing cut off.
    runUntilSecond(10.0);
    const engine::Rect staff = velmora_testing::worldBounds(p.staffText);
    // The scroll carries the top edge from 0 to 1100, which leaves 36 points free under the top of
    // the 1136-point screen.
    EXPECT_FLOAT_EQ(staff.getMaxY(), 1100.f);
    // With the top at 1100, this and the next check keep the text between 900 and 1100 points
    // high. At 26 points a line that is roughly 35 to 42 lines, so a translation much longer or
    // shorter fails here.
    EXPECT_GE(staff.getMinY(), 0.f) << p.staffText->getStringNumLines() << " lines";
    EXPECT_LE(staff.getMinY(), 200.f) << "too short to fill the scroll";
    EXPECT_LE(staff.size.width, 500.f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLanguage, CreditsLanguageTest,
    ::testing::Values(LanguageCase{"en", GameLanguage::English, "Arial_Unicode.ttf"},
                      LanguageCase{"ja", GameLanguage::Japanese, "ipamjm.ttf"},
                      LanguageCase{"zh_Hans", GameLanguage::ChineseSimplified, "NotoSansCJKsc-Light.otf"},
                      LanguageCase{"zh_Hant", GameLanguage::ChineseTraditional, "NotoSansCJKsc-Light.otf"},
                      LanguageCase{"es", GameLanguage::Spanish, "Arial_Unicode.ttf"}),
    velmora_test::caseName<LanguageCase>);

// What shows at a moment of the sequence: opacities within [min, max], the staff text's top edge.
struct Moment {
    double at;
    int backgroundMin, backgroundMax;
    // Compared with a tolerance of 10 points, unlike the opacities, which have explicit bounds.
    float staffTop;
    int coverMin, coverMax;
    int closingMin, closingMax;
    bool finished;
};

TEST_F(CreditsTest, PlaysTheCreditsMusicAndTheOneTimedSequence) {
    open();
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_CREDITS);
    ASSERT_FALSE(heard.empty());
    // The leading slash makes the whole file name match, whatever folder it lies in.
    EXPECT_THAT(heard.back().path, ::testing::EndsWith("/" + AudioManager::getFileNameOfCreditsBGM()));
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    const int track = AudioManager::getInstance()->getCurrentBackgroundMusicId();
    EXPECT_EQ(audio.getState(track), engine::AudioState::PLAYING);
    EXPECT_TRUE(audio.isLoop(track));

    // Rows must ascend in time, because runUntilSecond() runs the difference to the current clock
    // and cannot go back. The values follow from the step lengths: at 5.5 s the scroll has run 4
    // of its 8 s, so the top is at 550; at 42.5 s the cover has had 3.5 of its 7 s, so its opacity
    // is near 128.
    const std::vector<Moment> moments = {
        {0.75, 110, 145, 0.f, 0, 0, 0, 0, false},             // background fading in
        {1.45, 240, 254, 0.f, 0, 0, 0, 0, false},             // ... nearly there, text not moving yet
        {5.5, 255, 255, 550.f, 0, 0, 0, 0, false},            // halfway up
        {9.45, 255, 255, 1090.f, 0, 0, 0, 0, false},          // almost up
        {25.0, 255, 255, 1100.f, 0, 0, 0, 0, false},          // readable for 29.5 s
        {38.95, 255, 255, 1100.f, 0, 2, 0, 0, false},         // the pause's last frames
        {42.5, 255, 255, 1100.f, 115, 140, 0, 0, false},      // cover halfway
        {46.1, 255, 255, 1100.f, 255, 255, 110, 145, false},  // closing text and link fading in
        {46.3, 255, 255, 1100.f, 255, 255, 255, 255, true},
        {60.0, 255, 255, 1100.f, 255, 255, 255, 255, true},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        runUntilSecond(m.at);
        const Parts p = parts();
        EXPECT_GE(p.background->getOpacity(), m.backgroundMin);
        EXPECT_LE(p.background->getOpacity(), m.backgroundMax);
        // The text climbs 1100 points in 8 s, about 2.3 a frame, so 10 points forgive a few frames
        // of drift. At 9.45 s it stands near 1093, inside the row's 1090.
        EXPECT_NEAR(velmora_testing::worldBounds(p.staffText).getMaxY(), m.staffTop, 10.f);
        EXPECT_GE(p.blackCover->getOpacity(), m.coverMin);
        EXPECT_LE(p.blackCover->getOpacity(), m.coverMax);
        // The closing text and the link panel fade together, so one pair of bounds serves both.
        for (const engine::Node* closing : std::vector<const engine::Node*>{p.closingText, p.linkPanel}) {
            EXPECT_GE(closing->getOpacity(), m.closingMin);
            EXPECT_LE(closing->getOpacity(), m.closingMax);
        }
        EXPECT_EQ(credits()->isFinished(), m.finished);
        // The scene's own running time may differ from the app's clock by at most three frames of
        // 1/60 s.
        EXPECT_NEAR(credits()->getTotal(), app->elapsedSeconds(), 0.05);
    }
    EXPECT_EQ(bgm_in_play, AudioManager::BGM_CREDITS) << "the music plays on";
}

TEST_F(CreditsTest, TapsDoNothingUntilTheSequenceHasPlayed) {
    open();
    // Stops at 46.1 s, when the link is already half visible but must not react yet.
    runUntilSecond(kSequenceEnd - 0.1);
    const Parts p = parts();
    app->tap(velmora_testing::worldCentre(p.linkPanel));
    // A point on the cover away from the link, so both ways out of the credits are tried.
    app->tap(engine::Vec2(320.f, 200.f));
    // Half a second carries the clock past the end of the sequence, so an early tap that was
    // merely held back would show up here.
    app->runFrames(30);
    EXPECT_TRUE(openedUrls().empty());
    EXPECT_NE(credits(), nullptr) << "still on the credits";
    EXPECT_EQ(velmora_testing::findFirstOfType<LoadingScene>(app->runningScene()), nullptr);
}

TEST_F(CreditsTest, AfterTheSequenceTheLinkOpensTheThanksPageAndStays) {
    open();
    runUntilSecond(kSequenceEnd + 0.1);
    app->tap(velmora_testing::worldCentre(parts().linkPanel));
    // A second is ample for a wrong scene change to appear; the next case sees the hub after a
    // single frame.
    app->runFrames(60);
    EXPECT_EQ(openedUrls(), std::vector<std::string>{kThanksPage});
    ASSERT_NE(credits(), nullptr) << "the link swallows its tap: the cover under it does not leave";
    EXPECT_EQ(velmora_testing::findFirstOfType<LoadingScene>(app->runningScene()), nullptr);

    app->tap(velmora_testing::worldCentre(parts().linkPanel));
    EXPECT_EQ(openedUrls().size(), 2u) << "each tap on the link opens the page";
}

TEST_F(CreditsTest, AfterTheSequenceATapOnTheCoverGoesThroughTheHubToTheStageMap) {
    open();
    runUntilSecond(kSequenceEnd + 0.1);
    app->tap(engine::Vec2(320.f, 200.f));
    app->runFrames(1);
    LoadingScene* hub = velmora_testing::findFirstOfType<LoadingScene>(app->runningScene());
    ASSERT_NE(hub, nullptr) << "the cover leads to the loading hub first";
    // The hub is given nothing to load on this path, which is why one second is enough to reach
    // the map below.
    EXPECT_TRUE(hub->getAssetNames().empty());
    EXPECT_TRUE(app->runUntil(
        [this] { return velmora_testing::findFirstOfType<SelectCourse>(app->runningScene()) != nullptr; },
        1.0));
    // The tap on the cover must not also count as a tap on the link.
    EXPECT_TRUE(openedUrls().empty());
}

}  // namespace
