/*
 * Runs the whole game in-process on a manual clock. Launching drops the old process state,
 * rebuilds the engine over the given folders and runs one frame; after that, time passes only
 * through runFrames, which moves the clock, the elapsed total and the director together. Touches
 * are queued and then delivered by the frame that press, moveTo or release runs. Captured log
 * lines, elapsed time and touch ids belong to this object and carry over a restart, while the
 * singletons do not.
 */
#include "testing/headless_app.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/engine_setup.h"
#include "services/engine/event/event_dispatcher.h"
#include "services/engine/render/recording_renderer.h"
#include "services/engine/render/software_renderer.h"
#include "services/engine/scene/scene.h"
#include "services/shader_effects.h"
#include "testing/process_state.h"

namespace velmora_testing {

using engine::Director;
using Phase = engine::EventTouch::Phase;

namespace {

// Where a design point shows on the frame, in pixels from the top-left corner, as a screen reports
// touches.
engine::Vec2 designPointToFramePixel(const engine::GLView& view, const engine::Vec2& point) {
    // The viewport is measured from the bottom and the result from the top. On a 640 x 1200 frame
    // with the viewport 32 up at scale 1, design y 100 is 132 from the bottom and so pixel y 1068.
    const engine::Rect& viewport = view.getViewportRect();
    const float fromBottom = viewport.origin.y + point.y * view.getScaleY();
    return engine::Vec2(viewport.origin.x + point.x * view.getScaleX(),
                        view.getFrameSize().height - fromBottom);
}

}  // namespace

HeadlessApp::HeadlessApp(HeadlessOptions options, engine::ApplicationDelegate* delegate)
    : options_(std::move(options)), delegate_(delegate) {
    // The sink captures this object, so the previous one is kept and must be put back before the
    // object goes.
    previousSink_ = engine::setLogSink([this](const std::string& line) {
        logLines_.push_back(line);
        if (options_.echoLog) std::fprintf(stdout, "%s\n", line.c_str());
    });
}

HeadlessApp::~HeadlessApp() {
    // The reset comes before the sink is restored, so lines logged while the game is torn down are
    // still captured here.
    resetProcessState();
    engine::Application::getInstance()->setDelegate(nullptr);
    engine::setLogSink(previousSink_);
}

void HeadlessApp::setUpProcess() {
    resetProcessState();
    // Must follow the reset, which returns the clock to system time. Adding the elapsed time makes
    // a restart go on from where the last run stopped rather than back at the start.
    engine::Clock::getInstance().setTime(options_.clockStart + elapsed_);
    engine::EngineSetup setup;
    setup.assetFolders = {options_.assetsFolder};
    setup.writableFolder = options_.writableFolder;
    engine::setUpEngine(setup);
    registerShaderEffects();
    if (options_.recordDrawing)
        Director::getInstance()->setRenderer(std::make_unique<engine::RecordingRenderer>());
    if (options_.frameSize.width > 0.f && options_.frameSize.height > 0.f) {
        Director::getInstance()->setOpenGLView(
            engine::GLView::createWithRect("Velmora", engine::Rect(engine::Vec2(), options_.frameSize)));
    }
    // A finger held across a restart is forgotten without an Ended touch, as the scene that knew
    // it is gone.
    touching_ = false;
}

bool HeadlessApp::launch() {
    setUpProcess();
    engine::Application* application = engine::Application::getInstance();
    application->setDelegate(delegate_);
    const bool launched = application->launch();
    // Seeding after the launch overrides any seed set during it, and doing so before the first
    // frame makes that frame's draws repeatable.
    if (options_.randomSeed >= 0) srand48(options_.randomSeed);
    runFrames(1);
    return launched;
}

bool HeadlessApp::restart() {
    return launch();
}

void HeadlessApp::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The wall clock moves with the frames, as it would on a device.
        engine::Clock::getInstance().advance(options_.frameSeconds);
        elapsed_ += options_.frameSeconds;
        Director::getInstance()->mainLoop(options_.frameSeconds);
    }
}

// The half added before the cast rounds to the nearest frame. The float 1/60 is slightly above the
// true value, so 0.5 s divides to just under 30 and would be cut to 29 without it.
long long HeadlessApp::framesIn(double seconds) const {
    const double frames = seconds / options_.frameSeconds + 0.5;
    // A negative time or NaN is no frame; a time beyond any real run stops at 10^15 frames, so the cast
    // stays defined.
    if (!(frames >= 1.0)) return 0;
    return frames >= 1e15 ? 1000000000000000LL : static_cast<long long>(frames);
}

void HeadlessApp::runSeconds(double seconds) {
    // Frames are run singly because the count may be larger than the int runFrames takes.
    for (long long i = framesIn(seconds); i > 0; --i) runFrames(1);
}

// The condition is asked before each frame and once more after the last, so a change made by the
// final frame counts, and a zero limit still asks once.
bool HeadlessApp::runUntil(const std::function<bool()>& done, double maxSeconds) {
    const long long limit = framesIn(maxSeconds);
    for (long long i = 0; i < limit; ++i) {
        if (done()) return true;
        runFrames(1);
    }
    return done();
}

void HeadlessApp::queueTouch(int phase, const engine::Vec2& designPoint) {
    Director* director = Director::getInstance();
    const engine::GLView* view = director->getOpenGLView();
    const engine::Vec2 point =
        view ? view->convertFramePointToDesign(designPointToFramePixel(*view, designPoint)) : designPoint;
    director->getEventDispatcher()->queueTouch(static_cast<Phase>(phase), touchId_, point);
    // The observer gets the point as the caller gave it, not the one taken through the view.
    if (touchObserver_) touchObserver_(TouchRecord{director->getTotalFrames(), phase, designPoint});
}

// A finger still down is lifted first, which runs a frame of its own. Each press takes a new id.
void HeadlessApp::press(const engine::Vec2& point) {
    if (touching_) release();
    ++touchId_;
    touching_ = true;
    touchPoint_ = point;
    queueTouch(static_cast<int>(Phase::Began), point);
    runFrames(1);
}

void HeadlessApp::moveTo(const engine::Vec2& point) {
    if (!touching_) return;
    touchPoint_ = point;
    queueTouch(static_cast<int>(Phase::Moved), point);
    runFrames(1);
}

void HeadlessApp::release() {
    if (!touching_) return;
    touching_ = false;
    queueTouch(static_cast<int>(Phase::Ended), touchPoint_);
    runFrames(1);
}

void HeadlessApp::tap(const engine::Vec2& point) {
    press(point);
    release();
}

// At least one step avoids dividing by zero and makes the last move end at `to`. From x 0 to 100
// in 4 steps the moves are 25, 50, 75 and 100, and with press and release it takes 6 frames.
void HeadlessApp::drag(const engine::Vec2& from, const engine::Vec2& to, int steps) {
    press(from);
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        moveTo(from + (to - from) * t);
    }
    release();
}

void HeadlessApp::enterBackground() {
    engine::Application::getInstance()->enterBackground();
}
void HeadlessApp::enterForeground() {
    engine::Application::getInstance()->enterForeground();
}

engine::Scene* HeadlessApp::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

// Null when drawing is not recorded. The list belongs to the director's renderer, so don't keep
// the pointer across a restart.
const engine::DrawList* HeadlessApp::lastDrawList() const {
    auto* recorder = dynamic_cast<engine::RecordingRenderer*>(Director::getInstance()->getRenderer());
    return recorder ? &recorder->getLastDrawList() : nullptr;
}

bool HeadlessApp::saveScreenshot(const std::string& path) const {
    engine::Scene* scene = runningScene();
    if (!scene) {
        engine::log("HeadlessApp: no scene is running, so there is nothing to take a picture of");
        return false;
    }
    engine::SoftwareRenderer renderer;
    renderer.render(*scene);
    return renderer.saveScreenshot(path);
}

bool HeadlessApp::logged(const std::string& line) const {
    return countLogged(line) > 0;
}

size_t HeadlessApp::countLogged(const std::string& line) const {
    return static_cast<size_t>(std::count(logLines_.begin(), logLines_.end(), line));
}

// One pass is enough, as each log line can match only the next expected one. Asking for the same
// line twice needs it logged twice, and an empty list is always found.
bool HeadlessApp::loggedInOrder(const std::vector<std::string>& lines) const {
    size_t next = 0;
    for (const std::string& line : logLines_) {
        if (next < lines.size() && line == lines[next]) ++next;
    }
    return next == lines.size();
}

}  // namespace velmora_testing
