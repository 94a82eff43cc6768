// The final stage's unit kinds as the build ships them (FinalStageParameters.xml): each of the fourteen
// kinds the stage creates once, with all thirteen values well formed, the roles its music script and its
// fights rely on, and every sound and projectile picture the kinds name in the assets.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/rules_file.h"
#include "final_stage/final_stage_unit_parameter.h"
#include "services/engine/assets/sprite_frame_cache.h"
#include "services/engine/audio/audio_file_probe.h"
#include "support/sprite_assets_test.h"

using tinyxml2::XMLElement;

namespace {

constexpr const char* kFile = "FinalStageParameters.xml";

const std::set<std::string> kKinds = {"shujinkou", "umehara", "yanki",     "tennis",  "tsundere",
                                      "miriota",   "cute",    "suibu",     "hara",    "nakamura",
                                      "funatsu",   "monster", "mannequin", "tentacle"};
const std::set<std::string> kBarStudents = {"shujinkou", "umehara", "yanki", "tennis",
                                            "tsundere",  "miriota", "cute",  "suibu"};

enum AttackType { None = 0, Strike = 1, AllAround = 2, Throw = 3, Heal = 4 };

// Each kind is read strictly into the record the game reads it into: every value present and the whole text
// a number where one is expected.
using Kind = FinalStageUnitParameter;

// Reads a kind, or says which value is missing or malformed.
testing::AssertionResult readKind(const XMLElement* entry, Kind& kind) {
    std::string problem;
    const auto text = [&](const char* element) -> std::optional<std::string> {
        const XMLElement* child = entry->FirstChildElement(element);
        if (!child) {
            problem += std::string(" no <") + element + ">;";
            return std::nullopt;
        }
        return std::string(child->GetText() ? child->GetText() : "");
    };
    const auto integer = [&](const char* element, int& out) {
        if (const auto value = text(element)) {
            if (const auto number = content_test::parseInt(*value))
                out = *number;
            else
                problem += std::string(" <") + element + "> '" + *value + "' is not a whole number;";
        }
    };
    const auto decimal = [&](const char* element, float& out) {
        if (const auto value = text(element)) {
            if (const auto number = content_test::parseFloat(*value))
                out = *number;
            else
                problem += std::string(" <") + element + "> '" + *value + "' is not a number;";
        }
    };
    kind.name = text("name").value_or("");
    integer("hp", kind.hp);
    int canMove = 0;
    integer("can_move", canMove);
    kind.can_move = canMove != 0;
    decimal("move_speed", kind.move_speed);
    integer("attack_type", kind.attack_type);
    integer("attack_damage", kind.attack_damage);
    decimal("attack_range", kind.attack_range);
    decimal("attack_cooldown", kind.attack_cooldown);
    kind.attack_sound_name = text("attack_sound_name").value_or("");
    kind.attack_projectile_name = text("attack_projectile_name").value_or("");
    decimal("attack_projectile_speed", kind.attack_projectile_speed);
    integer("skill_cost", kind.skill_cost);
    integer("cost_value", kind.cost_value);
    if (problem.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << kFile << ", kind '" << kind.name << "':" << problem;
}

// The shipped kinds by name; a failure for a kind that is malformed, unknown or given twice.
std::map<std::string, Kind> shippedKinds() {
    std::map<std::string, Kind> kinds;
    const auto file = content_test::openRulesFile(kFile);
    if (!file->problem.empty()) {
        ADD_FAILURE() << file->problem;
        return kinds;
    }
    for (const XMLElement* entry : content_test::rootEntries(file->doc)) {
        Kind kind;
        EXPECT_TRUE(readKind(entry, kind));
        EXPECT_EQ(kKinds.count(kind.name), 1u)
            << kFile << " has a kind '" << kind.name << "' the stage never makes";
        EXPECT_TRUE(kinds.emplace(kind.name, kind).second) << kFile << " gives '" << kind.name << "' twice";
    }
    return kinds;
}

TEST(ShippedFinalStageUnits, EveryKindTheStageMakesIsGivenOnceWithWellFormedValues) {
    const std::map<std::string, Kind> kinds = shippedKinds();
    for (const std::string& name : kKinds)
        EXPECT_EQ(kinds.count(name), 1u) << kFile << " has no kind '" << name << "'";
    for (const auto& [name, kind] : kinds) {
        // The HP bars, the boss's bar and the script's thresholds divide by the maximum HP.
        EXPECT_GT(kind.hp, 0) << name;
        EXPECT_GE(kind.attack_type, None) << name;
        EXPECT_LE(kind.attack_type, Heal) << name;
        EXPECT_GE(kind.move_speed, 0.f) << name;
        EXPECT_EQ(kind.can_move, kind.move_speed > 0.f) << name << " moves exactly when it has a speed";
        if (kind.attack_type != None) {
            EXPECT_GT(kind.attack_cooldown, 0.f) << name;
        }
        if (kind.attack_type != None && kind.attack_type != Heal) {
            EXPECT_GT(kind.attack_range, 0.f) << name << " never finds a target";
            EXPECT_GT(kind.attack_damage, 0) << name;
        }
        if (kind.attack_type == Throw) {
            EXPECT_FALSE(kind.attack_projectile_name.empty()) << name << " throws nothing";
            EXPECT_GT(kind.attack_projectile_speed, 0.f) << name << "'s throws never arrive";
        }
    }
}

struct Role {
    std::string kind;
    std::string rule;
    std::function<bool(const Kind&)> holds;
};

TEST(ShippedFinalStageUnits, KindsPlayTheRolesTheStageReliesOn) {
    std::vector<Role> roles = {
        // The opening flame drains a whole number of his maximum HP times the frame time times 0.55 a
        // frame: below 110 HP that is 0.
        {"funatsu", "has at least 110 HP", [](const Kind& k) { return k.hp >= 110; }},
        {"funatsu", "neither moves nor attacks",
         [](const Kind& k) { return !k.can_move && k.attack_type == None; }},
        {"monster", "neither moves nor attacks",
         [](const Kind& k) { return !k.can_move && k.attack_type == None; }},
        {"tentacle", "stays where it comes up", [](const Kind& k) { return !k.can_move; }},
        // They stand at the right edge with the enemies walking up to them, and heal from there.
        {"hara", "heals and stands still",
         [](const Kind& k) { return k.attack_type == Heal && !k.can_move; }},
        {"nakamura", "heals and stands still",
         [](const Kind& k) { return k.attack_type == Heal && !k.can_move; }},
        // Their skills change what they throw.
        {"tennis", "throws", [](const Kind& k) { return k.attack_type == Throw; }},
        {"miriota", "throws", [](const Kind& k) { return k.attack_type == Throw; }},
        // The creatures are what brings Hara and Nakamura down, and what pays the player who stops them.
        {"mannequin", "walks and fights", [](const Kind& k) { return k.can_move && k.attack_type != None; }},
        {"mannequin", "pays cost when it falls", [](const Kind& k) { return k.cost_value > 0; }},
        {"tentacle", "fights and pays cost when it falls",
         [](const Kind& k) { return k.attack_type != None && k.cost_value > 0; }},
    };
    for (const std::string& student : kBarStudents) {
        roles.push_back({student, "costs something to call in and fights", [](const Kind& k) {
                             return k.cost_value > 0 && k.attack_type != None && k.attack_type != Heal;
                         }});
    }
    const std::map<std::string, Kind> kinds = shippedKinds();
    for (const Role& role : roles) {
        const auto kind = kinds.find(role.kind);
        ASSERT_NE(kind, kinds.end()) << kFile << " has no kind '" << role.kind << "'";
        EXPECT_TRUE(role.holds(kind->second)) << role.kind << " " << role.rule;
    }
}

class ShippedFinalStageUnitAssets : public velmora_test::SpriteAssetsTest {};

TEST_F(ShippedFinalStageUnitAssets, EverySoundAndProjectileTheKindsNameIsShipped) {
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "spritemaps/OthersSpriteMap-0001.plist"));
    // The punches of the ending's finale, then every kind's attack.
    std::vector<std::pair<std::string, std::string>> sounds = {{"attack_shujinkou.mp3", "a tapped punch"},
                                                               {"attack_yanki.mp3", "a thrown punch"},
                                                               {"attack_umehara.mp3", "a thrown punch"}};
    for (const auto& [name, kind] : shippedKinds()) {
        if (!kind.attack_sound_name.empty()) sounds.emplace_back(kind.attack_sound_name, name + "'s attack");
        if (!kind.attack_projectile_name.empty()) {
            EXPECT_NE(frame("Others/ammo/" + kind.attack_projectile_name), nullptr)
                << name << " throws Others/ammo/" << kind.attack_projectile_name
                << ", which the battle's sheet lacks";
        }
    }
    for (const auto& [sound, user] : sounds) {
        engine::AudioFileInfo info;
        std::string error;
        EXPECT_TRUE(engine::probeAudioFile(content_test::assetPath("sound/sfx/" + sound), info, error))
            << user << " plays " << sound << ": " << error;
    }
}

}  // namespace
