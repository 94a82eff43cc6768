#pragma once
// A units file of the final stage's own for tests ("parameters/FinalStageParameters.xml"), written from
// kinds a case sets up; by default the fourteen kinds the stage makes, with round numbers a case can
// reason about. Written under a writable folder it wins over the pack's file.

#include <string>
#include <vector>

namespace velmora_test {

// One kind of the units file, an element each.
struct FinalStageKind {
    std::string name;
    // The element's text as written, so a case can leave it blank or make it malformed.
    std::string hp = "100";
    bool canMove = false;
    float speed = 1.f;
    int attackType = 0;
    int damage = 0;
    float range = 0.f;
    float cooldown = 1.f;
    std::string sound;
    std::string projectile;
    float projectileSpeed = 0.f;
    int skillCost = 3;
    int cost = 0;
};

// The bar's eight students (60 each to call in, strikers), hara and nakamura (healers who stand), the
// teacher and his monster (1000 and 6000 HP, never attacking), and his mannequin (walks, strikes) and
// tentacle (stands, strikes far).
std::vector<FinalStageKind> plainFinalStageKinds();
// The kind of that name in `kinds` (which must hold it).
FinalStageKind& kindNamed(std::vector<FinalStageKind>& kinds, const std::string& name);

std::string finalStageUnitsXml(const std::vector<FinalStageKind>& kinds);
// False when the file cannot be written.
bool writeFinalStageUnits(const std::string& folder, const std::vector<FinalStageKind>& kinds);

}  // namespace velmora_test
