#include "run/run_session.h"

#include <chrono>

#include "app/app_delegate.h"
#include "run/file_digest.h"
#include "run/run_clock.h"
#include "run/run_player.h"
#include "run/run_tally.h"
#include "run/screenshots.h"
#include "runner_files.h"
#include "services/engine/core/director.h"
#include "services/engine/event/event.h"
#include "testing/stage_road.h"

namespace {

// Frames in `seconds` at the driver's dt, rounded as the driver rounds them.
unsigned long long framesIn(double seconds, float frameSeconds) {
    return static_cast<unsigned long long>(seconds / frameSeconds + 0.5);
}

unsigned long long frameCount() {
    return engine::Director::getInstance()->getTotalFrames();
}

// The game's own speed steps set the time scale above 1 (and back to 1 at every tutorial and stage end);
// while it stands at 1 the run's speed takes its place.
void applyRunSpeed(float speed) {
    engine::Director* director = engine::Director::getInstance();
    if (speed != 1.f && director->getTimeScale() == 1.f) director->setTimeScale(speed);
}

}  // namespace

RunSession::RunSession(SessionSetup setup, RunPlayer& player) : setup_(std::move(setup)), player_(player) {}

RunSession::~RunSession() = default;

bool RunSession::play(RunSummary& summary) {
    const auto wallStart = std::chrono::steady_clock::now();
    delegate_ = std::make_unique<AppDelegate>();
    const std::string course = setup_.course;
    delegate_->setFirstScene(
        velmora_testing::afterTheRules([course] { return velmora_testing::hubIntoStage(course); }));
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = setup_.assetsFolder;
    options.writableFolder = setup_.dataFolder;
    options.echoLog = setup_.echoLog;
    options.recordDrawing = false;
    options.randomSeed = setup_.seed;
    options.clockStart = runClockStart(saveFilePath(setup_.dataFolder), options.clockStart);
    app_ = std::make_unique<velmora_testing::HeadlessApp>(options, delegate_.get());

    RunTally tally(*app_);
    app_->setTouchObserver([this, &tally](const velmora_testing::TouchRecord& touch) {
        touches_.push_back(touch);
        if (touch.phase == static_cast<int>(engine::EventTouch::Phase::Began)) tally.countTouch();
    });
    if (!app_->launch()) return false;
    tally.begin();
    tally.observe();

    Screenshots pictures(setup_.screenshotFolder, setup_.shotEvery);
    const unsigned long long lastFrame =
        setup_.endFrame > 0 ? setup_.endFrame : frameCount() + framesIn(setup_.seconds, options.frameSeconds);
    for (;;) {
        pictures.takeDue(*app_);
        if (tally.rewardsShown()) {
            summary.result = RunResult::Cleared;
            break;
        }
        if (setup_.stopAtBattle && tally.battleSeen()) {
            summary.result = RunResult::StoppedAtBattle;
            break;
        }
        if (player_.hasGivenUp() || tally.stageLeft()) {
            summary.result = RunResult::Defeated;
            break;
        }
        if (frameCount() >= lastFrame) {
            summary.result = RunResult::TimedOut;
            break;
        }
        applyRunSpeed(setup_.speed);
        player_.step(*app_);
        app_->runFrames(1);
        tally.observe();
    }
    tally.finish();
    app_->setTouchObserver(nullptr);
    pictures.takeLast(*app_);
    picturesTaken_ = pictures.taken();
    pictureFailures_ = pictures.failures();

    tally.fill(summary);
    summary.course = setup_.course;
    summary.seed = setup_.seed;
    summary.speed = setup_.speed;
    summary.frames = frameCount();
    summary.simulatedSeconds = app_->elapsedSeconds();
    summary.saveDigest = digestText(fileDigest(saveFilePath(setup_.dataFolder)));
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    summary.simulatedPerWall = summary.simulatedSeconds / summary.wallSeconds;
    return true;
}
