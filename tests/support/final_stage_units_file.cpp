/*
 * Builds a table of unit kinds in memory, formats it as XML and writes the text under a folder. A
 * test can take the plain table, change a kind through the reference found by name, and pass the
 * table on to be written; the writer uses the same formatter a test can call for the text alone.
 * No state is kept between calls, so one test's edits never reach another's table.
 */
#include "support/final_stage_units_file.h"

#include <sstream>

#include "support/test_paths.h"

namespace velmora_test {

namespace {

// Fields not set here keep the struct's defaults, so a student has 100 HP, speed 1 and a cooldown
// of 1.
FinalStageKind student(const char* name) {
    FinalStageKind kind;
    kind.name = name;
    kind.canMove = true;
    kind.attackType = 1;
    kind.damage = 10;
    kind.range = 60.f;
    kind.cost = 60;
    return kind;
}

FinalStageKind healer(const char* name, int hp) {
    FinalStageKind kind;
    kind.name = name;
    kind.hp = std::to_string(hp);
    kind.attackType = 4;
    kind.damage = 5;
    kind.range = 600.f;
    return kind;
}

// Attack type, damage, range and cost all stay at their default 0.
FinalStageKind boss(const char* name, int hp) {
    FinalStageKind kind;
    kind.name = name;
    kind.hp = std::to_string(hp);
    return kind;
}

FinalStageKind creature(const char* name, bool walks, float range, int cost) {
    FinalStageKind kind;
    kind.name = name;
    kind.hp = "150";
    kind.canMove = walks;
    kind.attackType = 1;
    kind.damage = 20;
    kind.range = range;
    kind.cost = cost;
    return kind;
}

}  // namespace

std::vector<FinalStageKind> plainFinalStageKinds() {
    return {student("shujinkou"),
            student("umehara"),
            student("yanki"),
            student("tennis"),
            student("tsundere"),
            student("miriota"),
            student("cute"),
            student("suibu"),
            healer("hara", 200),
            healer("nakamura", 300),
            boss("funatsu", 1000),
            boss("monster", 6000),
            creature("mannequin", true, 50.f, 15),
            creature("tentacle", false, 460.f, 25)};
}

// The reference points into `kinds`, so edits change that table, and it is invalid once the vector
// reallocates. A name that matches nothing yields the first kind, shujinkou in the plain table;
// front() needs a non-empty vector.
FinalStageKind& kindNamed(std::vector<FinalStageKind>& kinds, const std::string& name) {
    for (FinalStageKind& kind : kinds) {
        if (kind.name == name) return kind;
    }
    return kinds.front();
}

std::string finalStageUnitsXml(const std::vector<FinalStageKind>& kinds) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<units>\n";
    for (const FinalStageKind& kind : kinds) {
        // Strings go in unescaped, so markup in a name or in `hp` reaches the file as markup.
        // Floats use the stream's default format: 60.f is written as "60".
        xml << "  <unit><name>" << kind.name << "</name><hp>" << kind.hp << "</hp><can_move>"
            << (kind.canMove ? 1 : 0) << "</can_move><move_speed>" << kind.speed
            << "</move_speed><attack_type>" << kind.attackType << "</attack_type><attack_damage>"
            << kind.damage << "</attack_damage><attack_range>" << kind.range
            << "</attack_range><attack_cooldown>" << kind.cooldown << "</attack_cooldown><attack_sound_name>"
            << kind.sound << "</attack_sound_name><attack_projectile_name>" << kind.projectile
            << "</attack_projectile_name><attack_projectile_speed>" << kind.projectileSpeed
            << "</attack_projectile_speed><skill_cost>" << kind.skillCost << "</skill_cost><cost_value>"
            << kind.cost << "</cost_value></unit>\n";
    }
    xml << "</units>\n";
    return xml.str();
}

bool writeFinalStageUnits(const std::string& folder, const std::vector<FinalStageKind>& kinds) {
    return writeFile(folder + "/parameters/FinalStageParameters.xml", finalStageUnitsXml(kinds));
}

}  // namespace velmora_test
