#pragma once
// A fixture for the battle's units in a running scene: its own parameters folder ahead of the build's
// asset folder (so the zombie kinds are the test's), the unit, mark and onomatopoeia sheets loaded, the
// three unit shader programs registered, student records the test controls, the log captured and a fixed
// seed. The battle's unit lists, the kind table and the player data store are emptied afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "battle/student.h"
#include "battle/zonbie.h"
#include "data/game_control.h"
#include "services/engine/render/draw_node.h"
#include "services/engine/render/shader_program_cache.h"
#include "support/log_capture.h"
#include "support/sound_recorder.h"
#include "support/sprite_assets_test.h"
#include "support/test_paths.h"
#include "testing/process_state.h"

namespace velmora_test {

// Hit points that the attacks under test never wear down, so a zombie stays on the field to be struck.
constexpr int kToughHP = 1000000;

// A kind element of the kinds file with the numbers the unit tests care about.
struct KindSpec {
    explicit KindSpec(std::string kindName) : name(std::move(kindName)) {}

    std::string name;
    int hp = 100;
    float speed = 1.f;
    int interval = 2;
    int range = 70;
    int damage = 10;
    int reachDamage = 2;
    bool slowImmune = false;
    std::string imageName;  // the name when empty
};

std::string kindXml(const KindSpec& kind);

// Whether a kind walks its path at the usual speed or stands where it is put (speed 0).
enum class Gait { Walks, Stands };
// A kind of `hp` points (by default too many to wear down) with that gait; the rest as KindSpec has it.
KindSpec kindOf(const std::string& name, Gait gait, int hp = kToughHP);

class BattleUnitsTest : public SpriteAssetsTest {
  public:
    static constexpr long kSeed = 4242;
    // Where the battle's zombies enter the room.
    static constexpr float kEntryX = 712.f;
    static constexpr float kEntryY = 840.f;

  protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the kinds file; the next creation reads it (the table is emptied).
    void writeKinds(const std::vector<KindSpec>& kinds);
    void writeKindsFile(const std::string& xml);

    // A zombie of `kind` on `path`, added to the battle layer and the battle's list, as the battle does.
    Zonbie* spawn(const std::string& kind, const std::vector<engine::Vec2>& path = {{5.f, 5.f}, {2.f, 5.f}});
    // A zombie of `kind` standing at `position`.
    Zonbie* spawnAt(const std::string& kind, const engine::Vec2& position);
    // A student on `cell`, added to the battle layer and shown (astral body and HP bar).
    Student* seat(const std::string& name, const engine::Vec2& cell, int level = 0, bool isFixed = false);

    // A fighter record: hp, damage, cost per stage, as the shipped fighters have three stages.
    static StudentParameter fighter(const std::string& name);

    // From now on every sound effect started is remembered in heard_.
    void listenToSounds();
    // The names under "sound/sfx/" of the sounds heard, in start order.
    std::vector<std::string> heard() const;

    // The length of the one segment a bar node draws (its round caps of `radius` left out).
    static float barLength(const engine::DrawNode* bar, float radius);

    engine::Node* layer_ = nullptr;
    LogCapture log_;
    std::vector<HeardSound> heard_;

  private:
    TempFolder files_;
};

}  // namespace velmora_test
