#pragma once
// The final stage's units in a small fight of the test's own: the game launched headless over a writable
// folder holding a units file and a sheet of unit pictures written by the case, on an empty scene whose
// fight layer drives every living unit and everything in flight once a frame, as the stage does. Sounds
// are recorded, and the units' defeats heard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "final_stage/final_stage_unit.h"
#include "services/engine/scene/node.h"
#include "support/final_stage_units_file.h"
#include "support/game_test.h"
#include "support/sound_recorder.h"

namespace velmora_test {

// A kind of the units file with this suite's plain numbers: a striker of 100 HP that stands, hits for 5
// within 100, throws at 10, and costs 50 to call in and 2 for its skill. A case sets what it cares about.
FinalStageKind unitKind(const std::string& name);

// What the stage does every frame: each living unit fights, then everything in flight moves.
class FightLayer : public engine::Node {
  public:
    static FightLayer* create();
    FightLayer() = default;
    bool init() override;
    void update(float dt) override;

    float gameTime = 0.f;
};

class FinalUnitsTest : public GameTest {
  public:
    // Kinds with pictures in the test sheet (each level, both folders); any other has none.
    static const std::vector<std::string>& picturedKinds();

  protected:
    // The line the units stand on.
    static constexpr float kLineY = 500.f;

    void TearDown() override;

    // Writes the units file, then launches on the fight.
    void launch(const std::vector<FinalStageKind>& kinds);
    void writeUnits(const std::vector<FinalStageKind>& kinds);

    // A unit at (x, kLineY) walking toward `toX` (where it stands, by default), added to the fight and
    // its list as the stage does.
    FinalStageUnit* ally(const std::string& name, float x, int level = 1);
    FinalStageUnit* enemy(const std::string& name, float x, int level = 1);
    FinalStageUnit* place(const std::string& name, UnitType type, float x, float toX, int level);

    void run(int frames) { app->runFrames(frames); }
    void runSeconds(double seconds) { app->runSeconds(seconds); }

    // "FinalStage/<folder>/<name>/<file>".
    static std::string picture(UnitType type, const std::string& name, const std::string& file);
    // Whether the unit shows that picture of its own folder and name.
    static bool showing(const FinalStageUnit* unit, const std::string& file);
    std::vector<std::string> heardNames() const;
    bool logged(const std::string& line) const { return app->logged(line); }

    FightLayer* fight_ = nullptr;
    std::vector<HeardSound> heard_;
    // The units whose defeat was announced, in order.
    std::vector<FinalStageUnit*> defeated_;
};

}  // namespace velmora_test
