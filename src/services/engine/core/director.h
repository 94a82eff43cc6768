#pragma once
// The frame loop and the scenes: one call of mainLoop(dt) is one frame.
//
// Order inside a frame:
//   1. a scene change asked for during the previous frame takes effect: the outgoing scene exits (its
//      children included), is cleaned up (replace, pop) and released; the incoming scene enters (children
//      first, then the scene's own entry code) and its entry finishes;
//   2. functions queued for the main thread run, in the order they were queued;
//   3. queued input is delivered;
//   4. actions step, with dt times the global time scale;
//   5. per-frame updates, then timed callbacks (see Scheduler);
//   6. the audio engine advances by the unscaled dt, paused loop or not;
//   7. the renderer draws the running scene, if there is a renderer;
//   8. the autorelease pool is drained.
// A scene change asked for during a frame therefore first shows in the next one; of several asked for in
// one frame the last wins. From the request on, the outgoing scene is held (Node::holdUntilExit): the
// rest of that frame steps none of its actions, schedules or updates and delivers it no input (see
// EventDispatcher), so a scene that clears its state and asks for a replace is not run over that
// cleared state once more. It is drawn once more as it stood; applying the change at the start of the
// next frame treats a change asked for between frames (at launch, from the platform) the same as one
// asked for during a frame.
//
// Pause: while the loop is paused, actions, per-frame updates, timed callbacks and tweens hold; queued
// functions, input, events, scene changes and schedules marked to run while paused (audio) go on. The
// first dt after a resume, or after the animation is started again, is 0.
//
// Stopped animation: mainLoop does nothing at all (the application is in the background).

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "services/engine/core/geometry.h"
#include "services/engine/core/ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;

class Director {
  public:
    static Director* getInstance();
    // The instance if there is one; never creates it.
    static Director* peekInstance();
    // Ends every scene and frees the loop's services (tests start each case fresh with this).
    static void destroyInstance();

    // One frame of `dt` seconds.
    void mainLoop(float dt);

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below; with one scene only, nothing happens and a line is logged.
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }
    size_t getSceneCount() const { return sceneStack_.size(); }
    bool hasPendingSceneChange() const { return pending_.kind != Pending::Kind::None; }

    // Loop state.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    void setTimeScale(float scale);
    float getTimeScale() const;
    uint64_t getTotalFrames() const { return totalFrames_; }

    // Queues a function for the start of the next frame; safe to call from any thread.
    void performFunctionInMainThread(std::function<void()> function);

    // View and sizes.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // The design size (0 x 0 before there is a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setRenderer(std::unique_ptr<Renderer> renderer);
    Renderer* getRenderer() const { return renderer_.get(); }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    ~Director();

  private:
    Director();
    struct Pending {
        enum class Kind { None, Replace, Push, Pop } kind = Kind::None;
        RefPtr<Scene> scene;
    };
    void applyPendingSceneChange();
    void holdRunningScene();
    void drainMainThreadQueue();
    void endAllScenes();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    RefPtr<GLView> view_;

    std::vector<RefPtr<Scene>> sceneStack_;
    Scene* runningScene_ = nullptr;
    Pending pending_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> mainThreadQueue_;

    bool paused_ = false;
    bool animating_ = true;
    bool nextDeltaZero_ = false;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t totalFrames_ = 0;
};

}  // namespace engine
