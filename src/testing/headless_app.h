#pragma once
// Drives the game headless the way a player and a device would: a launch over an asset folder and a
// writable folder, frames at a fixed dt, touches at design points, trips to the background, and a new
// launch of the process over the same files. Tests, the runner and its bot all use it.

#include <functional>
#include <string>
#include <vector>

#include "services/engine/core/application.h"
#include "services/engine/core/geometry.h"
#include "services/engine/core/log.h"

namespace engine {
class DrawList;
class Node;
class Scene;
}  // namespace engine

namespace velmora_testing {

struct HeadlessOptions {
    std::string assetsFolder;
    // Made when missing; kept across restart().
    std::string writableFolder;
    // Wall-clock time the manual clock starts at (seconds since the epoch).
    double clockStart = 1798000000.0;
    float frameSeconds = 1.f / 60.f;
    // The device's screen in pixels. A phone's platform makes the view at its screen size before it
    // launches the game; zero (the default) leaves launch to make its window view, as on a desktop.
    engine::Size frameSize;
    // Also print every log line as it comes (the runner does; tests only capture).
    bool echoLog = false;
    // Keep what every frame draws as draw commands (tests read them); a run that only plays skips the
    // drawing. Screenshots draw on their own either way.
    bool recordDrawing = true;
    // Reseeds the game's random stream right after each launch; negative leaves the launch's own seed.
    long randomSeed = -1;
};

// A touch as it was handed to the game: the frame count when it was queued (it is delivered at the start
// of the next frame), its phase and its design point.
struct TouchRecord {
    unsigned long long frame = 0;
    int phase = 0;  // engine::EventTouch::Phase
    engine::Vec2 point;
};

class HeadlessApp {
  public:
    // `delegate` is the application's delegate (the game's shell); it is not owned.
    HeadlessApp(HeadlessOptions options, engine::ApplicationDelegate* delegate);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    // Sets the process up (fresh singletons, files, clock) and launches the application.
    bool launch();
    // Drops all process state and launches again over the same files, as a new start of the process.
    bool restart();

    void runFrames(int frames);
    void runSeconds(double seconds);
    // Frames until `done` answers true or `maxSeconds` pass; returns whether it did.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);

    // Touches, in design points; each is delivered at the start of the next frame, which these run. They
    // reach the game as a device's would: as the frame pixel under the finger, taken back to design
    // points through the view.
    void tap(const engine::Vec2& point);
    void press(const engine::Vec2& point);
    void moveTo(const engine::Vec2& point);
    void release();
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps = 10);

    // Told of every touch press, moveTo and release hand to the game (recordings).
    void setTouchObserver(std::function<void(const TouchRecord&)> observer) {
        touchObserver_ = std::move(observer);
    }

    void enterBackground();
    void enterForeground();

    engine::Scene* runningScene() const;
    // What the last frame drew, as draw commands (the headless renderer keeps them).
    const engine::DrawList* lastDrawList() const;
    // Draws the running scene in software and writes it as a PNG picture; false (logged) on failure.
    bool saveScreenshot(const std::string& path) const;
    const std::vector<std::string>& logLines() const { return logLines_; }
    bool logged(const std::string& line) const;
    size_t countLogged(const std::string& line) const;
    // Whether `lines` were logged in this order (others may come between).
    bool loggedInOrder(const std::vector<std::string>& lines) const;
    void clearLog() { logLines_.clear(); }
    double elapsedSeconds() const { return elapsed_; }
    const HeadlessOptions& options() const { return options_; }

  private:
    void setUpProcess();
    // Whole frames in `seconds` at the fixed dt, rounded; 0 for a negative or NaN time.
    long long framesIn(double seconds) const;
    void queueTouch(int phase, const engine::Vec2& designPoint);

    HeadlessOptions options_;
    engine::ApplicationDelegate* delegate_;
    std::vector<std::string> logLines_;
    engine::LogSink previousSink_;
    bool touching_ = false;
    engine::Vec2 touchPoint_;
    int touchId_ = 0;
    std::function<void(const TouchRecord&)> touchObserver_;
    double elapsed_ = 0.0;
};

}  // namespace velmora_testing
