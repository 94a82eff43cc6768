/*
 * Passes launch and background changes on to one delegate, without which launch fails and the
 * other calls do nothing. A flag filters repeated background or foreground calls, so the delegate
 * hears only real changes.
 */
#include "services/engine/core/application.h"

#include "services/engine/core/log.h"

namespace engine {

Application* Application::getInstance() {
    static Application application;
    return &application;
}

bool Application::launch() {
    if (!delegate_) {
        log("Application: launch needs a delegate; call setDelegate first");
        return false;
    }
    inBackground_ = false;
    delegate_->initGLContextAttrs();
    return delegate_->applicationDidFinishLaunching();
}

void Application::enterBackground() {
    if (!delegate_ || inBackground_) return;
    // Set before the callback, so a nested call from the delegate returns early.
    inBackground_ = true;
    delegate_->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!delegate_ || !inBackground_) return;
    inBackground_ = false;
    delegate_->applicationWillEnterForeground();
}

}  // namespace engine
