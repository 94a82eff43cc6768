/*
 * Sets up the engine at launch and keeps the loop, the sound and the offer wall session in step
 * with the app's moves to and from the background. Launch prepares the view, the shader effects,
 * the random stream and the offer wall before it asks the stored factory for a scene. Going to the
 * background records whether the director was already paused, and coming back reads that record to
 * decide whether to resume.
 */
#include "app/app_delegate.h"

#include <cstdlib>

#include "platform/offer_wall.h"
#include "services/audio_manager.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/scene/scene.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_utils.h"
#include "services/shader_effects.h"

namespace {
constexpr float kDesignWidth = 640.f;
constexpr float kDesignHeight = 1136.f;
}  // namespace

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // Before the save file and the settings are first read or written: no write is under way yet.
    engine::removeStaleTemporaries(engine::FileUtils::getInstance()->getWritablePath());
    engine::Director* director = engine::Director::getInstance();
    // A view that is already set is kept; one is created only when the director has none.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("Velmora"));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    registerShaderEffects();
    // The one random stream of the game, seeded once with the time in seconds.
    srand48(static_cast<long>(engine::Clock::getInstance().seconds()));
    director->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                       engine::ResolutionPolicy::SHOW_ALL);
    platform::OfferWall& offerWall = platform::OfferWall::getInstance();
    offerWall.initialise();
    offerWall.beginSession();
    // The factory runs this late so that a scene can rely on the view, its design size and the
    // seeded random stream. Without a factory, or with one that returns null, launch still
    // succeeds.
    engine::Scene* first = firstScene_ ? firstScene_() : nullptr;
    if (first) {
        director->runWithScene(first);
    } else {
        engine::log("AppDelegate: there is no first scene to show; the loop runs without a scene");
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    // Has to be read before pause() below, after which the answer would no longer tell who paused
    // the game.
    pausedBeforeBackground_ = director->isPaused();
    director->stopAnimation();
    platform::OfferWall::getInstance().endSession();
    director->pause();
    AudioManager::getInstance()->pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    platform::OfferWall::getInstance().beginSession();
    // A game that was paused before it left stays paused and its sound is not resumed; the
    // animation and the session restart either way.
    if (!pausedBeforeBackground_) {
        director->resume();
        AudioManager::getInstance()->resumeAll();
    }
    director->getEventDispatcher()->dispatchCustomEvent("GameBecameActive", this);
}
