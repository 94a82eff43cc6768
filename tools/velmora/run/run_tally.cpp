#include "run/run_tally.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/loading_scene.h"
#include "battle/game.h"
#include "battle/room.h"
#include "data/game_control.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "progression/reward.h"
#include "run/course_list.h"
#include "run/log_line.h"
#include "run/scene_layer.h"
#include "services/engine/core/director.h"
#include "services/engine/core/scheduler.h"
#include "services/engine/scene/scene.h"
#include "story/credits_scene.h"
#include "testing/headless_app.h"

namespace {

constexpr const char* kAfterFramesKey = "run_tally_after_frame";
// The final stage says so on every entry, a restart's too.
constexpr const char* kFinalStageEntered = "Final stage started, stamina spent.";

// The battle's log lines after a clear, one per condition, in the order they come.
struct ConditionLine {
    const char* prefix;
    bool ClearConditions::*flag;
};
constexpr ConditionLine kConditionLines[] = {
    {"- Nakamura full hp? ", &ClearConditions::nakamuraFullHp},
    {"- No continues used? ", &ClearConditions::noContinues},
    {"- No students fained? ", &ClearConditions::noStudentsFainted},
    {"- Shujinkou didn't faint? ", &ClearConditions::shujinkouNotFainted},
};

}  // namespace

RunTally::RunTally(velmora_testing::HeadlessApp& app) : app_(app) {}

RunTally::~RunTally() {
    if (!hooked_) return;
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

void RunTally::begin() {
    experienceBefore_ = GameControl::getInstance()->getTotalExperience();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Registered before any battle is made, so it runs before the battle's own update: what the frame's
    // touches spent shows apart from what its update earns.
    scheduler->scheduleUpdate([this](float) { beforeUpdate(); }, this);
    // Timed callbacks run after every update; this one also while the loop is paused (a defeat), when
    // touches can still spend.
    engine::TimerOptions everyFrame;
    everyFrame.repeat = engine::Scheduler::kRepeatForever;
    everyFrame.runsWhilePaused = true;
    everyFrame.ignoresTimeScale = true;
    scheduler->schedule([this](float) { afterFrame(); }, this, kAfterFramesKey, everyFrame);
    hooked_ = true;
}

bool RunTally::sameBattle(const CostMark& mark, const CostMark& now) {
    return mark.set && now.set && mark.battle == now.battle && now.gameTime >= mark.gameTime;
}

RunTally::CostMark RunTally::currentMark() const {
    engine::Scene* scene = app_.runningScene();
    CostMark mark;
    if (const Game* game = layerOf<Game>(scene); game && game->getRoom()) {
        mark = {game, game->getGameTime(), game->getRoom()->cost.asInt(), true};
    } else if (const FinalStage* stage = layerOf<FinalStage>(scene)) {
        mark = {stage, stage->getElapsedTime(), stage->getCost(), true};
    }
    return mark;
}

void RunTally::beforeUpdate() {
    const CostMark now = currentMark();
    if (sameBattle(afterFrame_, now)) costSpent_ += std::max(0, afterFrame_.cost - now.cost);
    updateRan_ = true;
}

void RunTally::afterFrame() {
    const CostMark now = currentMark();
    // With no update this frame (the loop is paused) nothing was earned: every drop was spent.
    if (!updateRan_ && sameBattle(afterFrame_, now)) costSpent_ += std::max(0, afterFrame_.cost - now.cost);
    afterFrame_ = now;
    updateRan_ = false;
}

void RunTally::observe() {
    engine::Scene* scene = app_.runningScene();
    if (const Game* game = layerOf<Game>(scene)) {
        battleSeen_ = true;
        if (const Room* room = game->getRoom()) {
            waveCount_ = static_cast<int>(room->waves.size());
            lives_ = room->lives.asInt();
        }
        if (game->isStarted()) wavesReached_ = std::max(wavesReached_, game->getCurrentWave() + 1);
    } else if (const FinalStage* stage = layerOf<FinalStage>(scene)) {
        battleSeen_ = true;
        observeFinalStage(*stage);
    } else if (layerOf<Reward>(scene)) {
        rewardsShown_ = true;
    } else if (gameClearShown_ && layerOf<CreditsScene>(scene)) {
        creditsShown_ = true;
        ending_ = FinalEnding::GameClear;
    } else if (battleSeen_ && !layerOf<LoadingScene>(scene)) {
        stageLeft_ = true;
    }
    readLog();
}

void RunTally::observeFinalStage(const FinalStage& stage) {
    // Each closing word shows together with the exit it allows.
    if (stage.isCutSceneStarted() && stage.isExitAllowed()) {
        if (stage.isStageCompleted()) {
            gameClearShown_ = true;
        } else if (!stage.isWipeDone()) {
            ending_ = FinalEnding::GameOver;
        }
    }
    // A student of the bar is called in once per entry: it stays on the field from then on (fainted or
    // ascending, still there).
    for (const FinalStage::StudentBody& body : FinalStage::studentBodies()) {
        if (calledIn_.count(body.key)) continue;
        for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
            if (ally->getName() == body.key && ally->isVisible() && ally->getParent()) {
                calledIn_.insert(body.key);
                ++charactersPlaced_;
            }
        }
    }
}

void RunTally::readLog() {
    std::string rest;
    for (const std::string& line : app_.logLines()) {
        if (textAfter(line, "Game Scene: Course Name -> ", course_, ".")) {
            ++battles_;
        } else if (line == kFinalStageEntered) {
            ++battles_;
            course_ = kFinalStageCourse;
            calledIn_.clear();
        } else if (textAfter(line, "Copying ", rest)) {
            ++charactersPlaced_;
        } else if (line == "Continue after defeated required gold payed, continuing...") {
            ++continues_;
        } else if (line == "Game Cleared") {
            clearReported_ = true;
            conditionsRead_ = 0;
        } else if (textAfter(line, "Giving ", rest)) {
            // "Giving <count> of <item>", one line per item the rewards screen grants.
            const size_t of = rest.find(" of ");
            if (of == std::string::npos) continue;
            const int count = std::atoi(rest.substr(0, of).c_str());
            const std::string item = rest.substr(of + 4);
            if (item == "gold") {
                goldGranted_ += count;
            } else {
                loot_[item] += count;
            }
        } else if (clearReported_ && conditionsRead_ < 4) {
            const ConditionLine& expected = kConditionLines[conditionsRead_];
            if (textAfter(line, expected.prefix, rest)) {
                conditions_.*expected.flag = rest == "Completed";
                ++conditionsRead_;
            }
        }
    }
    // Read once: a long run's log is not kept.
    app_.clearLog();
}

void RunTally::finish() {
    experienceAfter_ = GameControl::getInstance()->getTotalExperience();
}

void RunTally::fill(RunSummary& summary) const {
    const bool cleared = rewardsShown_ && clearReported_ && conditionsRead_ == 4;
    summary.stars = 0;
    summary.conditions.reset();
    if (cleared) {
        summary.conditions = conditions_;
        summary.stars = 1 + conditions_.nakamuraFullHp + conditions_.noContinues +
                        conditions_.noStudentsFainted + conditions_.shujinkouNotFainted;
    }
    summary.wavesReached = wavesReached_;
    summary.waveCount = waveCount_;
    summary.livesLeft = lives_;
    summary.costSpent = costSpent_;
    summary.charactersPlaced = charactersPlaced_;
    summary.continues = continues_;
    summary.restarts = std::max(0, battles_ - 1);
    summary.experienceGranted = experienceAfter_ - experienceBefore_;
    summary.goldGranted = goldGranted_;
    summary.loot = loot_;
}
