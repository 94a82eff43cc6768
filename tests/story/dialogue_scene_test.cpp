// Playing a conversation as a player taps through it: the background, the first line on entering, one
// line per tap with its fades, taps during a fade, the end (the callback, back to the scene below, or on
// to the stage map when nothing lies below) and a conversation the file lacks.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/loading_scene.h"
#include "dialogue_fixture.h"
#include "progression/select_course.h"
#include "services/engine/assets/sprite_frame.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/assets/texture2d.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/scene.h"
#include "services/engine/scene/sprite.h"
#include "support/case_name.h"
#include "testing/scene_query.h"

namespace {

using velmora_test::DialogueTest;
using velmora_testing::findFirstOfType;

constexpr int kFadeFrames = 18;  // 0.3 s at 60 frames a second
constexpr const char* kBackground = "Conversations/classroom_1.png";

const char* const kThreeLines = R"(
  <dialogue><name>talk</name><position>1</position><background>classroom_1.png</background>
    <conversation>
      <line><character>shujinkou</character><text>one</text><position>1</position></line>
      <line><character>nakamura</character><text>two</text><position>0</position></line>
      <line><character>EMPTY</character><text>three</text><position>0</position></line>
    </conversation>
  </dialogue>)";

engine::Director* director() {
    return engine::Director::getInstance();
}

// The background, from the shipped sheet or painted here when it lacks the picture.
void provideBackground() {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("spritemaps/ConversationsSpriteMap-0001.plist");
    if (cache->getSpriteFrameByName(kBackground)) return;
    engine::Texture2D* texture =
        engine::Texture2D::createPainted(640, 1136, [] { return engine::Image(640, 1136); });
    cache->addSpriteFrame(engine::SpriteFrame::create(texture, engine::Rect(0, 0, 640, 1136)), kBackground);
}

class ConversationSceneTest : public DialogueTest {
  protected:
    // Launches into the conversation `name`, ended by a callback that counts its calls.
    void launchInto(const std::string& name) {
        launch([this, name] {
            provideBackground();
            return DialogueScene::createScene(name, [this](DialogueScene* layer) {
                ++callbacks;
                calledWith = layer;
            });
        });
        runFrames(1);
    }

    // The texts of the bubbles on screen, in drawing order.
    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (Dialogue* bubble : bubbles()) shown.push_back(textOf(bubble));
        return shown;
    }

    int callbacks = 0;
    DialogueScene* calledWith = nullptr;
};

TEST_F(ConversationSceneTest, ThreeLinesShowOneByOneAndTheThirdTapCallsTheCallback) {
    writeDialogues(kThreeLines);
    launchInto("talk");
    ASSERT_NE(runningConversation(), nullptr);
    EXPECT_STREQ(runningConversation()->getTypeName(), "DialogueScene");
    auto* background = dynamic_cast<engine::Sprite*>(runningConversation()->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(velmora_testing::showsFrame(background, kBackground));
    EXPECT_EQ(background->getAnchorPoint(), engine::Vec2(0.f, 1.f));
    EXPECT_EQ(background->getPosition(), engine::Vec2(0.f, 1136.f));

    // The first line is there on entering and fades in.
    ASSERT_EQ(texts(), std::vector<std::string>{"one"});
    EXPECT_LT(bubbles().front()->getOpacity(), 255);
    runFrames(kFadeFrames);
    EXPECT_EQ(bubbles().front()->getOpacity(), 255);

    tap();
    EXPECT_TRUE(app->logged("Next"));
    // The old line fades out while the new one waits, transparent, then fades in.
    ASSERT_EQ(texts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(bubbles().back()->getOpacity(), 0);
    runFrames(kFadeFrames);
    ASSERT_EQ(texts(), std::vector<std::string>{"two"});
    runFrames(kFadeFrames);
    EXPECT_EQ(bubbles().front()->getOpacity(), 255);

    tap();
    runFrames(2 * kFadeFrames);
    EXPECT_EQ(texts(), std::vector<std::string>{"three"});
    EXPECT_EQ(callbacks, 0);

    tap();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(calledWith, runningConversation());
    EXPECT_EQ(app->countLogged("Next"), 3u);
    // The conversation is over: later taps go nowhere.
    tap();
    EXPECT_EQ(callbacks, 1);
}

struct QuickTapCase {
    const char* name;
    // Frames between the two taps after the first line has shown.
    int gap;
};

std::ostream& operator<<(std::ostream& out, const QuickTapCase& c) {
    return out << c.name;
}

class QuickTapTest : public ConversationSceneTest, public ::testing::WithParamInterface<QuickTapCase> {};

TEST_P(QuickTapTest, LeavesExactlyOneBubbleOnceTheFadesHaveRun) {
    writeDialogues(kThreeLines);
    launchInto("talk");
    runFrames(kFadeFrames);
    tap();
    runFrames(GetParam().gap);
    tap();
    runFrames(3 * kFadeFrames);
    ASSERT_EQ(texts(), std::vector<std::string>{"three"});
    EXPECT_EQ(bubbles().front()->getOpacity(), 255);
    EXPECT_EQ(callbacks, 0);
}

// While the old line fades out, while the new one is fading in, and at once.
INSTANTIATE_TEST_SUITE_P(Moments, QuickTapTest,
                         ::testing::Values(QuickTapCase{"DuringTheFadeOut", 4},
                                           QuickTapCase{"DuringTheFadeIn", kFadeFrames + 6},
                                           QuickTapCase{"RightAfter", 0}),
                         velmora_test::caseName<QuickTapCase>);

TEST_F(ConversationSceneTest, AConversationTheFileLacksShowsTheBackgroundAndTheFirstTapEndsIt) {
    writeDialogues(kThreeLines);
    launchInto("nobody_said_this");
    ASSERT_NE(runningConversation(), nullptr);
    EXPECT_TRUE(bubbles().empty());
    auto* background = dynamic_cast<engine::Sprite*>(runningConversation()->getChildren().front());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPosition(), engine::Vec2(0.f, 1136.f));
    tap();
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(bubbles().empty());
}

TEST_F(DialogueTest, WithoutACallbackAPushedConversationGoesBackToTheSceneBelow) {
    writeDialogues(kThreeLines);
    launch();
    engine::Scene* below = director()->getRunningScene();
    director()->pushScene(DialogueScene::createScene("talk", nullptr));
    runFrames(2);
    engine::RefPtr<DialogueScene> layer(runningConversation());
    ASSERT_TRUE(layer);
    for (int line = 0; line < 3; ++line) {
        runFrames(2 * kFadeFrames);
        tap();
    }
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    // Gone from the screen, it hears no more touches.
    EXPECT_FALSE(director()->getEventDispatcher()->hasListenersForNode(layer.get()));
}

TEST_F(DialogueTest, WithoutACallbackAConversationAloneOnTheStackGoesOnToTheStageMap) {
    writeDialogues(kThreeLines);
    launch();
    director()->replaceScene(DialogueScene::createScene("talk", nullptr));
    runFrames(2);
    ASSERT_NE(runningConversation(), nullptr);
    ASSERT_EQ(director()->getSceneCount(), 1u);
    for (int line = 0; line < 3; ++line) {
        runFrames(2 * kFadeFrames);
        tap();
    }
    EXPECT_TRUE(app->logged("DialogueScene: no scene below the conversation; going to the stage map"));
    runFrames(1);
    EXPECT_NE(findFirstOfType<LoadingScene>(director()->getRunningScene()), nullptr);
    EXPECT_TRUE(app->runUntil(
        [] { return findFirstOfType<SelectCourse>(director()->getRunningScene()) != nullptr; }, 5.0));
}

}  // namespace
