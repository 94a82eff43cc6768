#pragma once
// The application object: it hands launch, background and foreground to the game's delegate. The
// platform (a desktop window, the headless runner, a test) calls launch() once and then the two
// lifecycle calls as the operating system would.

namespace engine {

class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;
    // Asked before launch completes, to set the surface format.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class Application {
  public:
    static Application* getInstance();

    // The delegate is not owned.
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* getDelegate() const { return delegate_; }
    bool launch();
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return inBackground_; }

  private:
    Application() = default;
    ApplicationDelegate* delegate_ = nullptr;
    bool inBackground_ = false;
};

}  // namespace engine
