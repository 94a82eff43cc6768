/*
 * Launches the game headless and drives it frame by frame until the run is over. play and
 * playCampaign each choose a first scene, a tally and a rule for ending, and hand the last two to
 * playOut, which repeats picture, end test, player's step and tally's look, then fills the
 * summary. launch has to come first, since it makes the app that the rest works on and starts the
 * wall clock. While frames run, the touch observer adds to the session's list, which the caller
 * reads afterwards.
 */
#include "run/run_session.h"

#include "battle/game.h"
#include "run/campaign_tally.h"
#include "run/file_digest.h"
#include "run/run_clock.h"
#include "run/run_player.h"
#include "run/run_tally.h"
#include "run/scene_layer.h"
#include "run/screenshots.h"
#include "run/stage_map_road.h"
#include "runner_files.h"
#include "services/engine/core/clock.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/event/event.h"
#include "testing/stage_road.h"

namespace {

// A clock that moved this much further than the frames it ran says the player was away.
constexpr double kShortestWait = 0.5;

// Frames in `seconds` at the driver's dt, rounded as the driver rounds them.
unsigned long long framesIn(double seconds, float frameSeconds) {
    // Adding 0.5 before the cast cuts the fraction rounds to the nearest frame: 1.2 s at a dt of
    // 0.25 s is 4.8, then 5.3, so 5 frames.
    return static_cast<unsigned long long>(seconds / frameSeconds + 0.5);
}

unsigned long long frameCount() {
    return engine::Director::getInstance()->getTotalFrames();
}

// The game's own speed steps set the time scale above 1 (and back to 1 at every tutorial and stage end);
// while it stands at 1 in a classroom battle the run's speed takes its place. Elsewhere (the final stage,
// whose script follows the music, which plays at its own pace whatever the scale; the hub, the rewards
// screen, the stage map, whose stamina countdown runs on frame time) the scale is 1.
void applyRunSpeed(float speed, bool inBattle) {
    engine::Director* director = engine::Director::getInstance();
    if (!inBattle) {
        if (director->getTimeScale() != 1.f) director->setTimeScale(1.f);
    } else if (speed != 1.f && director->getTimeScale() == 1.f) {
        // A scale the game has raised is left alone: with a run speed of 4 and the game at 2, it
        // stays 2 until the game returns to 1, and the next step sets 4.
        director->setTimeScale(speed);
    }
}

}  // namespace

RunSession::RunSession(SessionSetup setup, RunPlayer& player) : setup_(std::move(setup)), player_(player) {}

// Members are destroyed in reverse order, so the app goes before the delegate whose pointer it was
// given.
RunSession::~RunSession() = default;

bool RunSession::launch(AppDelegate::SceneFactory firstScene) {
    wallStart_ = std::chrono::steady_clock::now();
    delegate_ = std::make_unique<AppDelegate>();
    delegate_->setFirstScene(std::move(firstScene));
    velmora_testing::HeadlessOptions options;
    options.assetsFolder = setup_.assetsFolder;
    options.writableFolder = setup_.dataFolder;
    options.echoLog = setup_.echoLog;
    options.recordDrawing = false;
    options.randomSeed = setup_.seed;
    // Read before the launch, while the save file is still as the run found it. The driver's
    // default goes in as the new player's start.
    options.clockStart = runClockStart(saveFilePath(setup_.dataFolder), options.clockStart);
    app_ = std::make_unique<velmora_testing::HeadlessApp>(options, delegate_.get());
    app_->setTouchObserver([this](const velmora_testing::TouchRecord& touch) {
        touches_.push_back(touch);
        // A drag brings several records but one Began, so it counts as one touch.
        if (touch.phase == static_cast<int>(engine::EventTouch::Phase::Began)) ++touchesBegun_;
    });
    return app_->launch();
}

unsigned long long RunSession::lastFrame() const {
    // `endFrame` is an absolute frame number, while `seconds` count from now: at frame 10, 2 s at
    // a dt of 0.25 s end at frame 18.
    return setup_.endFrame > 0 ? setup_.endFrame
                               : frameCount() + framesIn(setup_.seconds, app_->options().frameSeconds);
}

double RunSession::stepAndRun() {
    const engine::Clock& clock = engine::Clock::getInstance();
    const double clockBefore = clock.now();
    const unsigned long long framesBefore = frameCount();
    // Set before the player's step, because a touch runs frames of its own and they need the right
    // speed too.
    applyRunSpeed(setup_.speed, layerOf<Game>(app_->runningScene()) != nullptr);
    player_.step(*app_);
    app_->runFrames(1);
    // Frames run inside the player's step are subtracted as well. If the clock moved 20 s over 4
    // frames of 0.25 s, the player was away for 19 s.
    return clock.now() - clockBefore -
           static_cast<double>(frameCount() - framesBefore) * app_->options().frameSeconds;
}

void RunSession::takeLastPicture(Screenshots& pictures) {
    // Taken off first, so that nothing done for the last picture reaches the list of touches. The
    // figures are copied because `pictures` is local to playOut.
    app_->setTouchObserver(nullptr);
    pictures.takeLast(*app_);
    picturesTaken_ = pictures.taken();
    pictureFailures_ = pictures.failures();
}

void RunSession::fillRunFigures(RunTotals& totals) const {
    totals.touches = touchesBegun_;
    totals.frames = frameCount();
    totals.simulatedSeconds = app_->elapsedSeconds();
    totals.saveDigest = digestText(fileDigest(saveFilePath(setup_.dataFolder)));
    totals.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    totals.simulatedPerWall = totals.simulatedSeconds / totals.wallSeconds;
}

template <typename Tally, typename Summary>
void RunSession::playOut(Tally& tally, Summary& summary, const std::function<bool(bool timeUp)>& ended,
                         const std::function<void(double away)>& afterStep) {
    // The tally takes its starting values before any frame of the loop, and its first look covers
    // what the launch left on screen and in the log.
    tally.begin();
    tally.observe();
    Screenshots pictures(setup_.screenshotFolder, setup_.shotEvery);
    const unsigned long long limit = lastFrame();
    for (;;) {
        // Comes before the end test, so a picture due at the frame that ends the run is still
        // taken.
        pictures.takeDue(*app_);
        const bool timeUp = frameCount() >= limit;
        if (ended(timeUp) || timeUp) break;
        afterStep(stepAndRun());
    }
    tally.finish();
    takeLastPicture(pictures);

    tally.fill(summary);
    summary.seed = setup_.seed;
    summary.speed = setup_.speed;
    fillRunFigures(summary);
}

bool RunSession::play(RunSummary& summary) {
    // The factory keeps its own copy of the name, whenever the scene is made.
    const std::string course = setup_.course;
    if (!launch(velmora_testing::afterTheRules([course] { return velmora_testing::hubIntoStage(course); }))) {
        return false;
    }
    RunTally tally(*app_);
    // The order decides when several ends hold at once: a clear on the last allowed frame is
    // Cleared, not TimedOut.
    const auto ended = [&](bool timeUp) {
        if (tally.cleared()) {
            summary.result = RunResult::Cleared;
        } else if (setup_.stopAtBattle && tally.battleSeen()) {
            summary.result = RunResult::StoppedAtBattle;
        } else if (player_.hasGivenUp() || tally.stageLeft()) {
            summary.result = RunResult::Defeated;
        } else if (timeUp) {
            summary.result = RunResult::TimedOut;
        } else {
            return false;
        }
        return true;
    };
    playOut(tally, summary, ended, [&tally](double) { tally.observe(); });
    summary.course = setup_.course;
    summary.ending = tally.ending();
    return true;
}

bool RunSession::playCampaign(CampaignSummary& summary) {
    if (!launch(velmora_testing::afterTheRules(hubIntoStageMap))) return false;
    CampaignTally tally(*app_, setup_.roomNumbers, setup_.campaign);
    const auto ended = [&](bool timeUp) {
        // The tally's own stop goes first, so a goal reached at the time limit is not overwritten.
        if (tally.stop()) return true;
        if (player_.hasGivenUp()) {
            tally.stopFor(CampaignStop::Lost);
            return true;
        }
        if (timeUp) {
            tally.stopFor(CampaignStop::TimedOut);
            return true;
        }
        return false;
    };
    const auto afterStep = [&](double away) {
        // The threshold keeps tiny rounding differences between clock and frames from counting as
        // waits.
        if (away > kShortestWait) tally.addWait(away);
        // The tally looks before the scene may be replaced below, so it still sees where the game
        // went.
        tally.observe();
        if (!onTheCampaignsScreens(app_->runningScene())) {
            engine::log("velmora: back to the stage map through the hub, as from the start screen");
            engine::Director::getInstance()->replaceScene(hubIntoStageMap());
        }
    };
    playOut(tally, summary, ended, afterStep);
    summary.campaign = setup_.campaign;
    return true;
}
