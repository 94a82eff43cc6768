// The final stage in a heavy frame: every one of the ten allies on the field and fighting, the field's
// limit of fifteen enemies (the teacher and fourteen creatures), the script running with spawning on,
// the students bar and the selection box refreshed every frame, as the stage does. The units file is the
// benchmark's own (sturdy allies, so the fight goes on), and the track is held between 30 s and 90 s, so
// the script stays in the long middle of the fight.
//
// BM_FinalStageFrame runs the frame loop alone (no drawing). After every frame the creatures are topped
// up to the limit and the allies stood up again; everything else is the stage's own frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/game_control.h"
#include "final_stage/final_stage.h"
#include "final_stage/final_stage_unit.h"
#include "services/audio_manager.h"
#include "services/engine/audio/audio_engine.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/core/log.h"
#include "services/engine/engine_setup.h"
#include "services/engine/scene/scene.h"
#include "testing/process_state.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kHeldFrom = 30.f;
constexpr float kHeldUntil = 90.f;

std::string kind(const std::string& name, int hp, bool moves, int type, int damage, float range, int cost) {
    return "<unit><name>" + name + "</name><hp>" + std::to_string(hp) + "</hp><can_move>" +
           (moves ? "1" : "0") + "</can_move><move_speed>1</move_speed><attack_type>" + std::to_string(type) +
           "</attack_type><attack_damage>" + std::to_string(damage) + "</attack_damage><attack_range>" +
           std::to_string(range) +
           "</attack_range><attack_cooldown>0.5</attack_cooldown><attack_sound_name></attack_sound_name>"
           "<attack_projectile_name></attack_projectile_name><attack_projectile_speed>0"
           "</attack_projectile_speed><skill_cost>3</skill_cost><cost_value>" +
           std::to_string(cost) + "</cost_value></unit>";
}

std::string unitsFile() {
    std::string units = "<units>";
    for (const char* student :
         {"shujinkou", "umehara", "yanki", "tennis", "tsundere", "miriota", "cute", "suibu"}) {
        units += kind(student, 5000, true, 1, 10, 80.f, 50);
    }
    units += kind("hara", 5000, false, 4, 20, 600.f, 0) + kind("nakamura", 5000, false, 4, 20, 600.f, 0);
    units += kind("funatsu", 1000000, false, 0, 0, 0.f, 0) + kind("monster", 1000000, false, 0, 0, 0.f, 0);
    units += kind("mannequin", 5000, true, 1, 5, 50.f, 15) + kind("tentacle", 5000, false, 1, 5, 460.f, 25);
    return units + "</units>";
}

class FinalStageFight {
  public:
    FinalStageFight() : quiet_(engine::setLogSink([](const std::string&) {})) {
        char folder[] = "/tmp/velmora_final_stage_bench_XXXXXX";
        folder_ = mkdtemp(folder);
        std::filesystem::create_directories(folder_ + "/parameters");
        std::ofstream(folder_ + "/parameters/FinalStageParameters.xml") << unitsFile();
        engine::setUpEngine({{VELMORA_ASSETS_DIR}, folder_});
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("bench"));
        GameControl::getInstance()->loadParameters();
        srand48(7);
        director->runWithScene(FinalStage::createScene());
        // The intro, the opening flame and Umehara's word, then on to the middle of the fight at once.
        for (int frame = 0; frame < 150; ++frame) director->mainLoop(kFrame);
        seek(3.f);
        for (int frame = 0; frame < 90; ++frame) director->mainLoop(kFrame);
        seek(kHeldFrom);
        for (int frame = 0; frame < 240; ++frame) director->mainLoop(kFrame);
        for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) ally->setVisible(true);
    }

    ~FinalStageFight() {
        velmora_testing::resetProcessState();
        engine::setLogSink(quiet_);
        std::filesystem::remove_all(folder_);
    }

    FinalStage* stage() const { return runningStage(); }

    void step() {
        engine::Director::getInstance()->mainLoop(kFrame);
        FinalStage* stage = runningStage();
        if (!stage) return;
        stage->createMannequinEnemy(15);
        for (const engine::RefPtr<FinalStageUnit>& ally : FinalStageUnit::allies) {
            if (ally->getCurrentHP() <= 0) ally->setHpPercent(1.f);
        }
        if (AudioManager::getInstance()->getFinalStageCurrentTime() > kHeldUntil) seek(kHeldFrom);
    }

  private:
    static void seek(float seconds) {
        engine::AudioEngine::getInstance().setCurrentTime(
            AudioManager::getInstance()->getCurrentBackgroundMusicId(), seconds);
    }

    static FinalStage* runningStage() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* stage = dynamic_cast<FinalStage*>(child)) return stage;
        }
        return nullptr;
    }

    engine::LogSink quiet_;
    std::string folder_;
};

void BM_FinalStageFrame(benchmark::State& state) {
    FinalStageFight fight;
    for (auto _ : state) fight.step();
    state.counters["allies"] = static_cast<double>(FinalStageUnit::allies.size());
    state.counters["enemies"] = static_cast<double>(FinalStageUnit::enemies.size());
    if (FinalStage* stage = fight.stage()) state.counters["script_state"] = stage->getFlowState();
}
BENCHMARK(BM_FinalStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
