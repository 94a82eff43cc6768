// The whole battle scene in a heavy frame: a room of its own with all 25 seats taken (the protagonist,
// the class representative, eight students and fifteen empty seats), a wave that keeps 60 zombie units on
// the path, 40 projectiles kept in the air, and the interface refreshed every frame, as the battle does.
// The scene is entered as a resumed stage, so the battle runs from the first frame (no intro).
//
// BM_SceneFrame runs the frame loop alone (no drawing). BM_SceneFrameDrawn also draws every frame with
// the software renderer, as a screenshot does. The room's lives are topped up after every frame so a
// long run is never defeated; everything else is the game's own frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/game.h"
#include "battle/room.h"
#include "battle/student.h"
#include "battle/tama.h"
#include "battle/zonbie.h"
#include "data/game_control.h"
#include "projectiles_in_flight.h"
#include "services/engine/core/director.h"
#include "services/engine/core/gl_view.h"
#include "services/engine/core/log.h"
#include "services/engine/engine_setup.h"
#include "services/engine/render/software_renderer.h"
#include "services/engine/scene/scene.h"
#include "testing/process_state.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr size_t kCrowd = 60;
constexpr size_t kProjectilesInFlight = 40;
// Long enough for the first units to reach the end of the path.
constexpr int kWarmUpFrames = 3000;
const char* const kCourse = "bench_room";

// Eight students on the seats their bodies sit at, and a long path through the room.
const char* const kRoom =
    "<room id=\"bench_room\"><room_number>14</room_number><teacher_name>ishida</teacher_name>"
    "<balancing><zombies_cost_multiplier>1</zombies_cost_multiplier></balancing><cost>500</cost>"
    "<targets><t>5,2</t><t>3,2</t><t>3,4</t><t>1,4</t><t>1,1</t></targets><students>"
    "<student><name>umehara</name><position>1,3</position></student>"
    "<student><name>tennis</name><position>1,1</position></student>"
    "<student><name>hara</name><position>2,2</position></student>"
    "<student><name>cute</name><position>0,4</position></student>"
    "<student><name>yanki</name><position>3,0</position></student>"
    "<student><name>tsundere</name><position>3,3</position></student>"
    "<student><name>suibu</name><position>3,1</position></student>"
    "<student><name>miriota</name><position>4,0</position></student>"
    "</students></room>";
// A unit every 0.5 s for the longest run, five spawn rules taking turns (a rule repeats at most 1000
// times). At the normal kind's pace the path would hold about 80 at once;
// the run thins them to 60.
std::string spawns() {
    std::string rules;
    for (int rule = 0; rule < 5; ++rule) {
        rules += "<zonbie><name>normal</name><time>" + std::to_string(rule * 0.5) +
                 "</time><interval>2.5</interval><repeat>1000</repeat></zonbie>";
    }
    return "<room id=\"bench_room\"><wave>" + rules + "</wave></room>";
}
// The wave's units are a hundred times as tough, so the class wears them down but rarely beats them:
// the crowd stays on the path.
const char* const kBalancing =
    "<balancing><room id=\"bench_room\"><wave num=\"1\"><base><attack>1</attack><defense>100</defense>"
    "</base></wave></room></balancing>";

class SceneBattle {
  public:
    explicit SceneBattle(bool drawn) : quiet_(engine::setLogSink([](const std::string&) {})) {
        char folder[] = "/tmp/velmora_scene_bench_XXXXXX";
        folder_ = mkdtemp(folder);
        std::filesystem::create_directories(folder_ + "/parameters");
        std::ofstream(folder_ + "/parameters/Rooms.xml") << kRoom;
        std::ofstream(folder_ + "/parameters/Spawns.xml") << spawns();
        std::ofstream(folder_ + "/parameters/Balancing.xml") << kBalancing;
        engine::setUpEngine({{VELMORA_ASSETS_DIR}, folder_});
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("bench"));
        GameControl::getInstance()->loadParameters();
        srand48(7);
        RestoreInfo resume;
        resume.course_id = kCourse;
        resume.wave_number = 0;
        resume.current_cost = 500;
        resume.nakamura_hp = 10;
        director->runWithScene(Game::createScene(kCourse, resume));
        for (int frame = 0; frame < kWarmUpFrames; ++frame) step();
        // Drawing starts after the warm-up, which it would only slow down.
        if (drawn) director->setRenderer(std::make_unique<engine::SoftwareRenderer>());
    }

    ~SceneBattle() {
        velmora_testing::resetProcessState();
        engine::setLogSink(quiet_);
        std::filesystem::remove_all(folder_);
    }

    // One frame of the game, then what keeps the load steady: the crowd thinned back to 60, the
    // projectiles topped up to 40, the lives refilled.
    void step() {
        engine::Director::getInstance()->mainLoop(kFrame);
        Game* game = runningGame();
        if (!game) return;
        while (Zonbie::zonbies.size() > kCrowd) {
            Zonbie::zonbies.back()->removeFromParent();
            Zonbie::zonbies.pop_back();
        }
        keepProjectilesInFlight(game, kProjectilesInFlight);
        game->getRoom()->lives = 10;
    }

  private:
    static Game* runningGame() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren()) {
            if (auto* game = dynamic_cast<Game*>(child)) return game;
        }
        return nullptr;
    }

    engine::LogSink quiet_;
    std::string folder_;
};

void report(benchmark::State& state) {
    state.counters["zombies"] = static_cast<double>(Zonbie::zonbies.size());
    state.counters["seats"] = static_cast<double>(Student::students.size());
    state.counters["in_flight"] = static_cast<double>(Tama::tamas.size());
}

void BM_SceneFrame(benchmark::State& state) {
    SceneBattle battle(false);
    for (auto _ : state) battle.step();
    report(state);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

void BM_SceneFrameDrawn(benchmark::State& state) {
    SceneBattle battle(true);
    for (auto _ : state) battle.step();
    report(state);
}
BENCHMARK(BM_SceneFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
