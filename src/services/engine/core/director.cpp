/*
 * Drives the frame loop and keeps the stack of scenes. Scene requests do not act at once: they
 * fill a single pending slot, where a later request replaces an earlier one, and mainLoop applies
 * it at the start of the next frame it runs. Functions queued for the main thread wait behind a
 * mutex until the loop drains them. The instance is created on first use and can be destroyed and
 * created again.
 */
#include "services/engine/core/director.h"

#include <cmath>

#include "services/engine/action/action_manager.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/core/log.h"
#include "services/engine/core/scheduler.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/render/renderer.h"
#include "services/engine/scene/scene.h"

namespace engine {

namespace {
Director* instance = nullptr;
}

Director* Director::getInstance() {
    if (!instance) instance = new Director();
    return instance;
}

// Unlike getInstance, this never creates the director, so callers must handle null.
Director* Director::peekInstance() {
    return instance;
}

void Director::destroyInstance() {
    if (!instance) return;
    instance->endAllScenes();
    AutoreleasePool::getInstance().clear();
    Director* dying = instance;
    // Nodes freed while the services go down must not call back into them.
    instance = nullptr;
    delete dying;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// Releases members by hand to fix the order: scenes go first, while the action manager, event
// dispatcher and scheduler still exist.
Director::~Director() {
    pending_ = Pending();
    sceneStack_.clear();
    renderer_.reset();
    actionManager_.reset();
    eventDispatcher_.reset();
    scheduler_.reset();
}

// Only the running scene gets the exit calls. Scenes below it had theirs when another was pushed
// over them, so they need just the cleanup.
void Director::endAllScenes() {
    pending_ = Pending();
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
    }
    for (auto& scene : sceneStack_) scene->cleanup();
    runningScene_ = nullptr;
    sceneStack_.clear();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene was given no scene");
        return;
    }
    if (!sceneStack_.empty() || pending_.kind != Pending::Kind::None) {
        log("Director: a scene is already running; use replaceScene");
        replaceScene(scene);
        return;
    }
    pending_ = Pending{Pending::Kind::Push, scene};
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene was given no scene");
        return;
    }
    // With an empty stack there is nothing to replace. Calling runWithScene(A) and then
    // replaceScene(B) before the first frame leaves a push of B, and A is never entered.
    const bool nothingYet = sceneStack_.empty() && pending_.kind != Pending::Kind::Replace;
    pending_ = Pending{nothingYet ? Pending::Kind::Push : Pending::Kind::Replace, scene};
    holdRunningScene();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director: pushScene was given no scene");
        return;
    }
    pending_ = Pending{Pending::Kind::Push, scene};
    holdRunningScene();
}

void Director::popScene() {
    // Counts only scenes already on the stack, so a pop requested right after a push over a single
    // scene is refused and the push stays pending.
    if (sceneStack_.size() <= 1) {
        log("Director: popScene with only one scene does nothing");
        return;
    }
    pending_ = Pending{Pending::Kind::Pop, nullptr};
    holdRunningScene();
}

void Director::holdRunningScene() {
    if (runningScene_) runningScene_->holdUntilExit();
}

void Director::applyPendingSceneChange() {
    if (pending_.kind == Pending::Kind::None) return;
    Pending change = std::move(pending_);
    // The slot is emptied before any scene callback runs, so a change requested from onExit or
    // onEnter survives and is applied on the next frame.
    pending_ = Pending();
    if (change.kind == Pending::Kind::Pop && sceneStack_.size() <= 1) return;

    if (runningScene_) {
        // This reference keeps the scene alive when pop_back removes it from the stack.
        RefPtr<Scene> outgoing(runningScene_);
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        // A scene that is pushed over stays on the stack without cleanup, because a later pop
        // enters it again. From A, B a pop cleans up B and enters A; a replace with C gives A, C.
        if (change.kind != Pending::Kind::Push) {
            outgoing->cleanup();
            sceneStack_.pop_back();
        }
        runningScene_ = nullptr;
    }
    if (change.kind != Pending::Kind::Pop) sceneStack_.push_back(change.scene);
    if (sceneStack_.empty()) return;
    runningScene_ = sceneStack_.back().get();
    RefPtr<Scene> incoming(runningScene_);
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(function));
}

void Director::drainMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping under the lock and running outside it lets a queued function queue another
        // without a deadlock; the new one waits for the next frame.
        work.swap(mainThreadQueue_);
    }
    for (auto& function : work) function();
}

// Runs one frame in a fixed order. The scene change comes first, so input, updates and drawing all
// see the new scene.
void Director::mainLoop(float dt) {
    if (!animating_) return;
    // Time must not run backwards or become NaN for the services below, so a bad step counts as
    // zero.
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    if (nextDeltaZero_) {
        dt = 0.f;
        nextDeltaZero_ = false;
    }
    applyPendingSceneChange();
    drainMainThreadQueue();
    eventDispatcher_->deliverQueuedInput();
    // Actions get time already scaled, while the scheduler receives the raw step. A pause skips
    // actions entirely, but the scheduler is still called and told about it.
    if (!paused_) actionManager_->update(dt * scheduler_->getTimeScale());
    scheduler_->update(dt, paused_);
    // Sound runs on unscaled time and is not held by the loop's pause.
    if (AudioEngine* audio = AudioEngine::peekInstance()) audio->update(dt);
    if (renderer_ && runningScene_) renderer_->render(*runningScene_);
    AutoreleasePool::getInstance().clear();
    ++totalFrames_;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    // The first frame after a pause advances by zero, whatever step it is given. The early return
    // above keeps a needless resume from losing a frame's time.
    nextDeltaZero_ = true;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    nextDeltaZero_ = true;
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        log("Director: animation interval %f refused; it must be positive", seconds);
        return;
    }
    animationInterval_ = seconds;
}

void Director::setTimeScale(float scale) {
    scheduler_->setTimeScale(scale);
}
float Director::getTimeScale() const {
    return scheduler_->getTimeScale();
}

void Director::setOpenGLView(GLView* view) {
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}
Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : Size();
}
Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    renderer_ = std::move(renderer);
}

}  // namespace engine
