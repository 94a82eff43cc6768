// Launch, trips to the background and returns to the foreground, as the device drives them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/shell_test_fixture.h"
#include "platform/offer_wall.h"
#include "services/audio_manager.h"
#include "services/engine/assets/image.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/layer_color.h"
#include "support/case_name.h"

namespace velmora_test {
namespace {

using engine::Director;

// Adds to the shell fixture a launch on an empty scene and a way to follow the menu music by its
// id. The scene brings no content of its own, so what the tests observe comes from the shell and
// not from a screen.
class LifecycleTest : public ShellTest {
  protected:
    void launchOnAPlainScene() {
        launchWith([] { return engine::Scene::create(); });
    }
    // The menu music, once it is really playing.
    int startMusic() {
        AudioManager::getInstance()->playMenuBackgroundMusic();
        app->runFrames(2);
        // The id is read after two frames have run, not right after the call. The tests follow
        // this one id through pause and return, so music restarted under another id would not
        // count as resumed.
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
    // Only the sum of the four channels is checked, so 8 bits each or any other split of 32 would
    // pass.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    const platform::OfferWall& offerWall = platform::OfferWall::getInstance();
    EXPECT_TRUE(offerWall.isInitialised());
    EXPECT_TRUE(offerWall.isSessionOpen());
    // The whole log is compared, so a missing call, an extra one or the two in the wrong order
    // fails.
    EXPECT_EQ(offerWall.log().calls(), (std::vector<std::string>{"initialise", "beginSession"}));

    // The stream was seeded with the launch second: the same second gives the same draws.
    const long afterLaunch = lrand48();
    // The draw above must be the first since launch seeded the stream; a first scene that drew a
    // number while being built would shift it and break the match. Seeding again with the same
    // whole second restarts the stream, so its first draw must equal that one.
    srand48(static_cast<long>(app->options().clockStart));
    EXPECT_EQ(lrand48(), afterLaunch);
}

// Runs are measured in game time; a time that is no length runs no frame instead of an undefined count.
TEST_F(LifecycleTest, ARunOfNoTimeRunsNoFrame) {
    launchOnAPlainScene();
    const uint64_t before = Director::getInstance()->getTotalFrames();
    app->runSeconds(-1.0);
    app->runSeconds(std::nan(""));
    // The condition never holds, so only the time limit can end this run. Comparisons of order
    // with NaN are false, so a loop waiting for the limit to be passed would not stop; the run
    // must end at once and report false.
    EXPECT_FALSE(app->runUntil([] { return false; }, std::nan("")));
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before);
    app->runSeconds(0.1);
    // A tenth of a second at 1/60 s a frame is 6 frames, which also shows that the refused runs
    // left the app able to run.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 6);
}

TEST_F(LifecycleTest, ARunningGameComesBackRunningWithItsMusic) {
    launchOnAPlainScene();
    const int music = startMusic();
    ASSERT_EQ(musicState(music), engine::AudioState::PLAYING);

    // The checks up to the frame count are made before another frame is asked for, so the pause of
    // loop and music and the end of the session must take effect within this call.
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
    // Launch opened the first session and the return the second, so merely marking the old session
    // open again would leave the count at 1.
    EXPECT_EQ(platform::OfferWall::getInstance().getSessionCount(), 2);
}

// A pause the player made must survive the round trip. Loop and track are both paused before the
// app leaves, the delegate notes the state of the loop as it goes, and the return must then resume
// neither.
TEST_F(LifecycleTest, AGamePausedByThePlayerComesBackPausedAndSilent) {
    launchOnAPlainScene();
    const int music = startMusic();
    // The battle's pause button pauses the loop and the music.
    Director::getInstance()->pause();
    engine::AudioEngine::getInstance().pause(music);

    app->enterBackground();
    EXPECT_TRUE(delegate.wasPausedBeforeBackground());
    app->enterForeground();
    // These frames give a delayed resume the chance to show itself before the state is checked.
    app->runFrames(5);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_EQ(musicState(music), engine::AudioState::PAUSED);
}

TEST_F(LifecycleTest, EveryReturnToTheForegroundSaysSoWithTheShellAsItsData) {
    launchOnAPlainScene();
    // The listener below fills this vector by reference. Two trips are made, the first with the
    // loop paused and the second after a resume, so the event has to be sent whether or not the
    // return restarts the game.
    std::vector<void*> heard;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "GameBecameActive", [&](engine::EventCustom* event) { heard.push_back(event->getUserData()); });
    Director::getInstance()->pause();
    app->enterBackground();
    app->enterForeground();
    Director::getInstance()->resume();
    app->enterBackground();
    app->enterForeground();
    // The entries are compared as plain addresses: each must be the fixture's own delegate, and
    // two entries mean exactly one event for each return.
    EXPECT_EQ(heard, (std::vector<void*>{&delegate, &delegate}));
}

// A device's screen is seldom the design size; its platform makes the view before launch.
struct ScreenCase {
    const char* name;
    engine::Size frame;
    // What show-all makes of it: one scale for both axes, and where the design area lands (pixels from
    // the lower-left corner); the rest of the screen is bars.
    float scale;
    // Follows from the frame: the scale is the smaller of width / 640 and height / 1136, the size
    // is the design size times that scale, and the origin is half of what is left over. For 1080 x
    // 1920 the ratios are 1.6875 and about 1.690, so 1.6875 wins, the height becomes 1136 * 1.6875
    // = 1917, and (1920 - 1917) / 2 = 1.5 is left below.
    engine::Rect viewport;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ScreenCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.frame.width << " x " << c.frame.height << " pixels";
}

class LaunchOnScreenTest : public LifecycleTest, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    // A white design-sized layer, and every touch the scene hears, in design points.
    void launchOnAWhiteScene() {
        // The factory runs during launch, so `layer` is set once this call has succeeded. The
        // frame size passed after it is what puts the launch on a device screen instead of the
        // default window view.
        launchWith(
            [this] {
                engine::Scene* scene = engine::Scene::create();
                // No size is given, so the layer takes the window size known at this moment. Its
                // size therefore tells whether the design resolution was in place before the first
                // scene was built.
                layer = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
                scene->addChild(layer);
                auto* listener = engine::EventListenerTouchOneByOne::create();
                listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
                    touched.push_back(touch->getLocation());
                    return true;
                };
                Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                    listener, scene);
                return scene;
            },
            GetParam().frame);
    }
    // Belongs to the scene that holds it; null until the factory has run.
    engine::LayerColor* layer = nullptr;
    std::vector<engine::Vec2> touched;
};

TEST_P(LaunchOnScreenTest, TheDevicesViewIsKeptAndShowsTheDesignAreaWhole) {
    launchOnAWhiteScene();
    const ScreenCase& screen = GetParam();
    Director* director = Director::getInstance();
    const engine::GLView* view = director->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), screen.frame) << "launch keeps the view the device made";
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(640, 1136));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director->getWinSize(), engine::Size(640, 1136));
    EXPECT_EQ(director->getVisibleSize(), engine::Size(640, 1136));
    EXPECT_EQ(layer->getContentSize(), engine::Size(640, 1136)) << "the first scene is made in design points";
    // Both axes are held to the same expected scale, so a stretched picture fails here even if it
    // fills the right area.
    EXPECT_NEAR(view->getScaleX(), screen.scale, 1e-4);
    EXPECT_NEAR(view->getScaleY(), screen.scale, 1e-4);
    const engine::Rect& viewport = view->getViewportRect();
    EXPECT_NEAR(viewport.origin.x, screen.viewport.origin.x, 1e-3);
    EXPECT_NEAR(viewport.origin.y, screen.viewport.origin.y, 1e-3);
    EXPECT_NEAR(viewport.size.width, screen.viewport.size.width, 1e-3);
    EXPECT_NEAR(viewport.size.height, screen.viewport.size.height, 1e-3);
}

TEST_P(LaunchOnScreenTest, TheScreenShowsTheWholeDesignAreaBetweenBlackBars) {
    launchOnAWhiteScene();
    const ScreenCase& screen = GetParam();
    const std::string path = writable.path() + "/screen.png";
    ASSERT_TRUE(app->saveScreenshot(path));
    engine::Image picture;
    ASSERT_TRUE(picture.loadPng(path));
    ASSERT_EQ(picture.width(), static_cast<int>(screen.frame.width));
    ASSERT_EQ(picture.height(), static_cast<int>(screen.frame.height));
    // Pixels two in from each edge of the design area are white; two outside it, where there is room
    // for a bar, black. Rows count from the top.
    const engine::Rect& area = screen.viewport;
    // The viewport counts y from the bottom and the picture counts rows from the top, so the
    // vertical edges are flipped. For 1080 x 1920 the area spans y 1.5 to 1918.5: top is int(1.5)
    // = 1 and bottom is int(1918.5) - 1 = 1917. The -1 turns an end edge into the last pixel
    // inside it.
    const int left = static_cast<int>(area.getMinX()), right = static_cast<int>(area.getMaxX()) - 1;
    const int top = static_cast<int>(screen.frame.height - area.getMaxY());
    const int bottom = static_cast<int>(screen.frame.height - area.getMinY()) - 1;
    const int midX = static_cast<int>(screen.frame.width / 2),
              midY = static_cast<int>(screen.frame.height / 2);
    const engine::Color4B white(255, 255, 255, 255), black(0, 0, 0, 255);
    EXPECT_EQ(picture.pixelAt(left + 2, midY), white);
    EXPECT_EQ(picture.pixelAt(right - 2, midY), white);
    EXPECT_EQ(picture.pixelAt(midX, top + 2), white);
    EXPECT_EQ(picture.pixelAt(midX, bottom - 2), white);
    // Each bar is probed only where the probe still falls inside the picture. On the design-sized
    // screen all four probes are skipped; on the 1080 x 1920 one the top is skipped (1 < 2), while
    // row 1917 + 2 = 1919 at the bottom is the last row and is checked.
    if (left >= 2) {
        EXPECT_EQ(picture.pixelAt(left - 2, midY), black);
    }
    if (top >= 2) {
        EXPECT_EQ(picture.pixelAt(midX, top - 2), black);
    }
    if (bottom + 2 < picture.height()) {
        EXPECT_EQ(picture.pixelAt(midX, bottom + 2), black);
    }
    if (right + 2 < picture.width()) {
        EXPECT_EQ(picture.pixelAt(right + 2, midY), black);
    }
}

TEST_P(LaunchOnScreenTest, TouchesReachTheGameAtTheDesignPointsUnderTheFinger) {
    launchOnAWhiteScene();
    // One point in from two opposite corners, the centre, and a point with fractions, which would
    // show rounding to whole points.
    const std::vector<engine::Vec2> points{{1, 1}, {639, 1135}, {320, 568}, {17.5f, 1100.25f}};
    for (const engine::Vec2& point : points) app->tap(point);
    // Fatal on purpose: the loop below indexes `touched` by the positions in `points`, so a lost
    // touch must stop the test first.
    ASSERT_EQ(touched.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(touched[i].x, points[i].x, 1e-3) << "touch " << i;
        EXPECT_NEAR(touched[i].y, points[i].y, 1e-3) << "touch " << i;
    }
}

// One screen for each outcome of the scale choice: equal ratios, width deciding and height
// deciding. For 1536 x 2048 the ratios are 2.4 and about 1.8028, so the height decides, the width
// becomes 640 * 1.8028 = 1153.80, and each side bar is (1536 - 1153.80) / 2 = 191.10 pixels wide.
INSTANTIATE_TEST_SUITE_P(
    Screens, LaunchOnScreenTest,
    ::testing::Values(
        ScreenCase{"design_sized_640x1136", engine::Size(640, 1136), 1.f, engine::Rect(0, 0, 640, 1136)},
        // Taller than the design: the width fills the screen, bars of 1.5 pixels above and below.
        ScreenCase{"phone_1080x1920", engine::Size(1080, 1920), 1.6875f, engine::Rect(0, 1.5f, 1080, 1917)},
        // Wider than the design: the height fills the screen, bars at the sides.
        ScreenCase{"tablet_1536x2048", engine::Size(1536, 2048), 2048.f / 1136.f,
                   engine::Rect(191.0986f, 0, 1153.8028f, 2048)}),
    caseName<ScreenCase>);

}  // namespace
}  // namespace velmora_test
