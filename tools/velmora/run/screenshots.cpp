/*
 * Decides when a run's pictures are due on the app's clock, names them and has the app write them.
 * Successes are counted and failures kept as messages, so a failed picture does not stop the run.
 */
#include "run/screenshots.h"

#include <cstdio>

#include "testing/headless_app.h"

Screenshots::Screenshots(std::string folder, double every) : folder_(std::move(folder)), every_(every) {}

std::string Screenshots::lastFramePath(const std::string& folder) {
    return folder + "/last_frame.png";
}

void Screenshots::takeDue(const velmora_testing::HeadlessApp& app) {
    if (folder_.empty() || !(every_ > 0.0)) return;
    const double now = app.elapsedSeconds();
    if (now < nextShot_ * every_) return;
    // With a picture every 5 s and the clock at 17 s, due goes from 1 to 3: at_15s.png is taken
    // and number 4 is next.
    int due = nextShot_;
    while ((due + 1) * every_ <= now) ++due;
    char name[64];
    // Ten digits name 0.1 s steps as 0.3, not as the sum's 0.30000000000000004.
    std::snprintf(name, sizeof(name), "/at_%.10gs.png", due * every_);
    take(app, folder_ + name);
    nextShot_ = due + 1;
}

void Screenshots::takeLast(const velmora_testing::HeadlessApp& app) {
    if (!folder_.empty()) take(app, lastFramePath(folder_));
}

void Screenshots::take(const velmora_testing::HeadlessApp& app, const std::string& path) {
    // Counted first, so that an older log line is not mistaken for the reason.
    const size_t linesBefore = app.logLines().size();
    if (app.saveScreenshot(path)) {
        ++taken_;
        return;
    }
    // The engine has logged why.
    const std::string reason =
        app.logLines().size() > linesBefore ? app.logLines().back() : std::string("no reason was given");
    failures_.push_back("the picture '" + path + "' cannot be written: " + reason);
}
