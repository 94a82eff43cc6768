// Launch, trips to the background and returns to the foreground, as the device drives them.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/shell_test_fixture.h"
#include "platform/offer_wall.h"
#include "services/audio_manager.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/event/event_dispatcher.h"

namespace velmora_test {
namespace {

using engine::Director;

class LifecycleTest : public ShellTest {
  protected:
    void launchOnAPlainScene() {
        launchWith([] { return engine::Scene::create(); });
    }
    // The menu music, once it is really playing.
    int startMusic() {
        AudioManager::getInstance()->playMenuBackgroundMusic();
        app->runFrames(2);
        return AudioManager::getInstance()->getCurrentBackgroundMusicId();
    }
    engine::AudioState musicState(int id) const { return engine::AudioEngine::getInstance().getState(id); }
};

TEST_F(LifecycleTest, LaunchSetsUpTheViewTheRandomStreamAndTheOfferWall) {
    launchOnAPlainScene();
    Director* director = Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewName(), "Velmora");
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(640, 1136));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    const platform::OfferWall& offerWall = platform::OfferWall::getInstance();
    EXPECT_TRUE(offerWall.isInitialised());
    EXPECT_TRUE(offerWall.isSessionOpen());
    EXPECT_EQ(offerWall.log().calls(), (std::vector<std::string>{"initialise", "beginSession"}));

    // The stream was seeded with the launch second: the same second gives the same draws.
    const long afterLaunch = lrand48();
    srand48(static_cast<long>(app->options().clockStart));
    EXPECT_EQ(lrand48(), afterLaunch);
}

TEST_F(LifecycleTest, ARunningGameComesBackRunningWithItsMusic) {
    launchOnAPlainScene();
    const int music = startMusic();
    ASSERT_EQ(musicState(music), engine::AudioState::PLAYING);

    app->enterBackground();
    Director* director = Director::getInstance();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(musicState(music), engine::AudioState::PAUSED);
    EXPECT_FALSE(platform::OfferWall::getInstance().isSessionOpen());
    const uint64_t frames = director->getTotalFrames();
    app->runFrames(30);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frames while in the background";

    app->enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(musicState(music), engine::AudioState::PLAYING);
    EXPECT_TRUE(platform::OfferWall::getInstance().isSessionOpen());
    EXPECT_EQ(platform::OfferWall::getInstance().getSessionCount(), 2);
}

TEST_F(LifecycleTest, AGamePausedByThePlayerComesBackPausedAndSilent) {
    launchOnAPlainScene();
    const int music = startMusic();
    // The battle's pause button pauses the loop and the music.
    Director::getInstance()->pause();
    engine::AudioEngine::getInstance().pause(music);

    app->enterBackground();
    EXPECT_TRUE(delegate.wasPausedBeforeBackground());
    app->enterForeground();
    app->runFrames(5);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_EQ(musicState(music), engine::AudioState::PAUSED);
}

TEST_F(LifecycleTest, EveryReturnToTheForegroundSaysSoWithTheShellAsItsData) {
    launchOnAPlainScene();
    std::vector<void*> heard;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "GameBecameActive", [&](engine::EventCustom* event) { heard.push_back(event->getUserData()); });
    Director::getInstance()->pause();
    app->enterBackground();
    app->enterForeground();
    Director::getInstance()->resume();
    app->enterBackground();
    app->enterForeground();
    EXPECT_EQ(heard, (std::vector<void*>{&delegate, &delegate}));
}

}  // namespace
}  // namespace velmora_test
