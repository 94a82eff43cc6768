#include "support/final_stage_script_driver.h"

#include <gtest/gtest.h>

#include "battle_ui/messages_box.h"
#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/scene/scene.h"
#include "testing/scene_query.h"

namespace velmora_test {

namespace {

// How a step is made to fire: the music moved to just before its mark, or the teacher's HP put under its
// threshold. Steps without either fire by themselves.
struct StepDriver {
    float mark = -1.f;
    float hp = -1.f;
};

StepDriver driverOf(int state) {
    switch (state) {
        case 1:
            return {0.45f, -1.f};
        case 2:
            return {2.95f, -1.f};
        case 3:
            return {-1.f, 0.25f};
        case 4:
            return {-1.f, 0.05f};
        case 5:
            return {10.95f, -1.f};
        case 6:
            return {12.95f, -1.f};
        case 7:
            return {14.45f, -1.f};
        case 8:
            return {17.45f, -1.f};
        case 9:
            return {18.45f, -1.f};
        case 10:
            return {19.45f, -1.f};
        case 11:
            return {21.95f, -1.f};
        case 12:
        case 15:
        case 18:
            return {-1.f, 0.2f};
        case 13:
            return {94.45f, -1.f};
        case 16:
            return {177.95f, -1.f};
        case 19:
            return {320.95f, -1.f};
        case 20:
            return {322.95f, -1.f};
        default:
            return {};
    }
}

// A step waits at most this long once driven (the teacher's ascensions take the longest).
constexpr double kStepSeconds = 5.0;

bool everyShownAllyStands() {
    for (const engine::RefPtr<FinalStageUnit>& unit : FinalStageUnit::allies) {
        if (unit->isVisible() && unit->getCurrentHP() <= 0) return false;
    }
    return true;
}

}  // namespace

FinalStage* runningFinalStage(const velmora_testing::HeadlessApp& app) {
    engine::Scene* scene = app.runningScene();
    return scene ? velmora_testing::findFirstOfType<FinalStage>(scene) : nullptr;
}

float finalStageMusicPosition() {
    return AudioManager::getInstance()->getFinalStageCurrentTime();
}

void seekFinalStageMusicTo(float seconds) {
    if (finalStageMusicPosition() >= seconds) return;
    engine::AudioEngine::getInstance().setCurrentTime(
        AudioManager::getInstance()->getCurrentBackgroundMusicId(), seconds);
}

bool driveFinalStageScript(velmora_testing::HeadlessApp& app, int state) {
    auto stage = [&app] { return runningFinalStage(app); };
    if (!stage()) {
        ADD_FAILURE() << "no final stage is running";
        return false;
    }
    while (stage()->getFlowState() < state) {
        FinalStage* running = stage();
        const int now = running->getFlowState();
        const StepDriver driver = driverOf(now);
        if (driver.mark >= 0.f) seekFinalStageMusicTo(driver.mark);
        if (driver.hp >= 0.f) running->getTeacher()->setHpPercent(driver.hp);
        if (!app.runUntil([&] { return stage() == running && running->getFlowState() != now; },
                          kStepSeconds)) {
            ADD_FAILURE() << "the script stays in state " << now << " at " << finalStageMusicPosition()
                          << " s";
            return false;
        }
        if (running->getFlowState() >= state) break;
        // What the step began plays out before the next is driven, as the music would let it: the
        // opening flame burns for a second, a line of dialogue ends, the teacher's transformation ends,
        // the screen stops shaking under his attack, and Nakamura's heal lands.
        if (now == 1) app.runSeconds(1.0);
        app.runUntil(
            [running] {
                return running->getTeacher()->isVisible() && running->getPosition() == engine::Vec2() &&
                       running->getMessagesBox()->getShownType() != BoxType::Dialogue;
            },
            kStepSeconds);
        if (now <= 9 && running->getFlowState() > 9) app.runUntil(everyShownAllyStands, 3.0);
    }
    return stage()->getFlowState() == state;
}

}  // namespace velmora_test
