// The battle's units in a busy frame: a full classroom of 25 seats and a crowd of zombie units walking
// the path, each zombie taking its damage over time, its flash and its move (debuffs, attacks on the
// students in reach, the walk) every frame. Every fourth zombie burns and every fifth is slowed. A zombie
// that is beaten or reaches the end is replaced by a new one with the same share of debuffs, as waves
// keep coming, and a student that faints comes back, so there is always someone in reach to attack.
//
// BM_UnitsFrame steps the zombies alone. BM_BattleFrame steps a whole battle frame as the battle does:
// everything in flight, then every seat's attack cycle (target choice, wind-up, strikes, throws, heals),
// then the zombies, with 40 projectiles kept in the air. Each runs at 60 zombies and grows to 1000, so a
// cost that grows faster than the crowd shows.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/projectiles.h"
#include "battle/student.h"
#include "battle/tama.h"
#include "battle/zonbie.h"
#include "data/game_control.h"
#include "projectiles_in_flight.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/core/director.h"
#include "services/engine/core/log.h"
#include "services/engine/core/ref.h"
#include "services/engine/engine_setup.h"
#include "services/engine/render/shader_program_cache.h"
#include "services/engine/scene/scene.h"
#include "testing/design_scene.h"
#include "testing/process_state.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
const std::vector<engine::Vec2> kPath = {{5.f, 5.f}, {5.f, 3.f}, {1.f, 3.f}, {1.f, 0.f}};
constexpr const char* kKinds[] = {"normal", "runner", "football", "kagaku", "kendo", "ouendan"};
constexpr const char* kStudents[] = {"umehara", "tennis", "hara",     "cute",
                                     "miriota", "suibu",  "tsundere", "yanki"};
constexpr size_t kProjectilesInFlight = 40;
// Frames run before timing, so that students are mid-cycle, projectiles in the air and the first
// replacements on the path.
constexpr int kWarmUpFrames = 300;

// A battle-like scene with the class seated and `crowd` zombies spread along the path; torn down with
// everything it made when it goes.
class Battle {
  public:
    explicit Battle(int crowd) : quiet_(engine::setLogSink([](const std::string&) {})) {
        char folder[] = "/tmp/velmora_units_bench_XXXXXX";
        folder_ = mkdtemp(folder);
        engine::setUpEngine({{VELMORA_ASSETS_DIR}, folder_});
        for (const char* sheet :
             {"spritemaps/ZombiesSpriteMap-0001.plist", "spritemaps/StudentsSpriteMap-0001.plist",
              "spritemaps/StudentsSpriteMap-0002.plist", "spritemaps/OthersSpriteMap-0001.plist",
              "spritemaps/en-OnomatopoeiaSpriteMap-0001.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        engine::ShaderProgramCache* programs = engine::ShaderProgramCache::getInstance();
        programs->addProgram(
            engine::ShaderProgramCache::createProgramFromFiles("BossShader.vsh", "BossShader.fsh"),
            "BossProgram");
        programs->addProgram(engine::ShaderProgramCache::createProgramFromFiles("BrightnessShader.vsh",
                                                                                "BrightnessShader.fsh"),
                             "BrightnessProgram");
        GameControl::getInstance()->loadParameters();
        scene_ = velmora_testing::runEmptyDesignSizedScene();
        srand48(7);
        seatTheClass();
        for (int i = 0; i < crowd; ++i) {
            Zonbie* zombie = spawn();
            // Spread along the path, as in a busy wave.
            for (int frame = static_cast<int>(lrand48() % 1200); frame > 0; --frame)
                zombie->move(kFrame, 0.f);
            debuff(zombie);
        }
    }

    ~Battle() {
        velmora_testing::resetProcessState();
        engine::setLogSink(quiet_);
        std::filesystem::remove_all(folder_);
    }

    // The zombies' part of a battle frame, in the battle's order; those that finished are replaced, and
    // the students they made faint come back.
    void stepZombies() {
        for (engine::RefPtr<Zonbie>& zombie : Zonbie::zonbies) {
            zombie->dotDamage(kFrame);
            zombie->updateDamagedEffect(kFrame);
            if (zombie->getHP() > 0 && zombie->move(kFrame, gameTime_)) continue;
            zombie->removeFromParent();
            zombie = debuff(create());
        }
        for (Student* student : Student::students) {
            if (student->isFainted()) student->showHP();
        }
    }

    // The zombies' part of a frame, then the frame loop.
    void stepUnits() {
        stepZombies();
        endFrame();
    }

    // A whole battle frame: what flies, every seat, the zombies, then the frame loop.
    void stepBattle() {
        advanceProjectiles(kFrame);
        for (Student* student : Student::students) student->attack(kFrame, nullptr, gameTime_);
        stepZombies();
        keepProjectilesInFlight(scene_, kProjectilesInFlight);
        endFrame();
    }

    void endFrame() {
        engine::Director::getInstance()->mainLoop(kFrame);
        gameTime_ += kFrame;
    }

  private:
    void seatTheClass() {
        int named = 0;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 5; ++x) {
                const bool first = x == 0 && y == 0;
                const bool character = !first && (x + y) % 3 == 0 && named < 8;
                const std::string name = first ? "nakamura" : character ? kStudents[named++] : "generic";
                Student* student =
                    Student::createWithName(name, {static_cast<float>(x), static_cast<float>(y)}, false, 0);
                scene_->addChild(student);
                student->getAstralSprite()->setVisible(true);
                student->showHP();
            }
        }
    }

    Zonbie* create() {
        Zonbie* zombie = Zonbie::createWithParentLayer(scene_, kKinds[lrand48() % 6], kPath, {-1.f, -1.f},
                                                       {-1.f, -1.f}, false);
        scene_->addChild(zombie);
        return zombie;
    }
    // Every fourth zombie given here burns and every fifth is slowed, replacements counted on.
    Zonbie* debuff(Zonbie* zombie) {
        if (debuffed_ % 4 == 0) zombie->setDebuffDot(30.f, 9);
        if (debuffed_ % 5 == 0) zombie->setDebuffSlow(30.f, 0.5f);
        ++debuffed_;
        return zombie;
    }
    Zonbie* spawn() {
        Zonbie* zombie = create();
        Zonbie::zonbies.push_back(zombie);
        return zombie;
    }

    engine::LogSink quiet_;
    std::string folder_;
    engine::Scene* scene_ = nullptr;
    float gameTime_ = 1.f;
    long debuffed_ = 0;  // zombies given their share of debuffs so far
};

void BM_UnitsFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (int frame = 0; frame < kWarmUpFrames; ++frame) battle.stepUnits();
    for (auto _ : state) battle.stepUnits();
    state.counters["zombies"] = static_cast<double>(Zonbie::zonbies.size());
}
BENCHMARK(BM_UnitsFrame)->Arg(60)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame(benchmark::State& state) {
    Battle battle(static_cast<int>(state.range(0)));
    for (int frame = 0; frame < kWarmUpFrames; ++frame) battle.stepBattle();
    for (auto _ : state) battle.stepBattle();
    state.counters["zombies"] = static_cast<double>(Zonbie::zonbies.size());
    state.counters["seats"] = static_cast<double>(Student::students.size());
    state.counters["in_flight"] = static_cast<double>(Tama::tamas.size());
}
BENCHMARK(BM_BattleFrame)->Arg(60)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
