#pragma once
// The application shell: what the game does when the device launches it, sends it to the background and
// brings it back.

#include <functional>

#include "services/engine/core/application.h"

namespace engine {
class Scene;
}

class AppDelegate : public engine::ApplicationDelegate {
  public:
    using SceneFactory = std::function<engine::Scene*()>;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The scene launch shows first (the first-run download scene when it exists; the runner and tests
    // choose one meanwhile).
    void setFirstScene(SceneFactory factory) { firstScene_ = std::move(factory); }
    bool wasPausedBeforeBackground() const { return pausedBeforeBackground_; }

  private:
    SceneFactory firstScene_;
    bool pausedBeforeBackground_ = false;
};
