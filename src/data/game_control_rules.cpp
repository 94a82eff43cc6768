// GameControl: reading the rules files into the configuration values and the record maps.
#include <cstdio>
#include <string>

#include "data/game_control.h"
#include "data/rules_file.h"
#include "data/rules_records.h"
#include "data/student_level_stats.h"
#include "services/engine/core/log.h"
#include "services/language_manager.h"

namespace {

constexpr const char* kConfigurationFile = "parameters/Configuration.xml";
constexpr const char* kStaminaFile = "parameters/Stamina.xml";
constexpr const char* kStudentParametersFile = "parameters/StudentParameters.xml";
constexpr const char* kStudentLevelParametersFile = "parameters/StudentParametersLevelUp.xml";
constexpr const char* kStageRewardsFile = "parameters/StageRewards.xml";
// Only a stem: loadStudentProfileParameters adds the language code and the extension.
constexpr const char* kStudentProfilesStem = "parameters/StudentProfiles";

// Reads a sequence-layout file into `records`, cleared first, keyed by `keyOf`; logs `failure` with the
// path when the file does not parse.
template <typename Record, typename Read, typename KeyOf>
void loadRecords(const std::string& path, const char* failure, RecordsByKey<Record>& records, Read read,
                 KeyOf keyOf) {
    // Clearing first means a file that fails to parse leaves the map empty rather than holding old
    // records, and lookups through recordOf then give empty records. References taken from the map
    // before a reload are no longer valid.
    records.clear();
    const bool parsed = forEachTopLevelEntry(path, [&](const RulesEntry& entry) {
        Record record = read(entry);
        // A repeated key keeps the last entry. std::move is only a cast, so keyOf still sees the
        // full record, name included, before the assignment empties it.
        records[keyOf(entry, record)] = std::move(record);
    });
    if (!parsed) engine::log(failure, path.c_str());
}

// Key for records that carry their own name; the entry is taken only to fit the call in
// loadRecords.
template <typename Record>
std::string byName(const RulesEntry&, const Record& record) {
    return record.name;
}

}  // namespace

// Each table load replaces its map as a whole, so this can be run again to reload the rules.
// Stamina costs are not part of it: getStaminaCost reads its file on each call.
void GameControl::loadParameters() {
    forgetReportedLevelTableGaps();
    loadGameConfigurationFile();
    loadStudentParameters();
    loadStudentLevelParameters();
    loadRewardParameters();
    loadStudentProfileParameters();
}

// Matches each entry's id against two tables of member pointers, so a new setting needs a field
// and a row, not new parsing code. An id in neither table is ignored, and a field whose id the
// file lacks keeps the value it had.
void GameControl::loadGameConfigurationFile() {
    struct IntValue {
        const char* id;
        int GameControl::*field;
        const char* logLine;
    };
    struct FloatValue {
        const char* id;
        float GameControl::*field;
        const char* logLine;
        // Real values carry a range per row because a fraction and a factor have different limits;
        // the integers all share kCountRange.
        RealRange range;
    };
    static const IntValue kIntValues[] = {
        {"continue_cost", &GameControl::continueCost_, "Continue Cost: %i"},
        {"stage_unlock_cost", &GameControl::stageUnlockCost_, "Stage Unlock Cost: %i"},
        {"container_capacity", &GameControl::containerCapacity_, "Container Capacity: %i"},
        {"durability_per_glove", &GameControl::durabilityPerGlove_, "Durability Per Glove: %i"},
        {"starting_gold", &GameControl::startingGold_, "Starting Gold: %i"},
        {"daily_free_stamina", &GameControl::dailyFreeStamina_, "Daily Free Stamina: %i"},
        {"max_stamina", &GameControl::maxStamina_, "Max Stamina: %i"},
        {"seconds_per_stamina", &GameControl::secondsPerStamina_, "Seconds Per Stamina: %i"},
    };
    static const FloatValue kFloatValues[] = {
        // The share of the placement cost taken off; the factor on a replayed stage's experience.
        {"glove_cost_reduction", &GameControl::gloveCostReduction_, "Glove Cost Reduction: %f",
         kFractionRange},
        {"replay_experience_multiplier", &GameControl::replayExperienceMultiplier_,
         "Replay Experience Multiplier: %f", kFactorRange},
    };

    const bool parsed = forEachRootChild(kConfigurationFile, [this](const RulesEntry& entry) {
        const std::string id = entry.attribute("id");
        for (const IntValue& value : kIntValues) {
            if (id != value.id) continue;
            this->*value.field = readRulesInteger(entry.text("value"), kCountRange, kConfigurationFile, id);
            engine::log(value.logLine, this->*value.field);
            // Leaves the visitor for this entry only; the reading goes on with the next one.
            return;
        }
        for (const FloatValue& value : kFloatValues) {
            if (id != value.id) continue;
            this->*value.field = readRulesReal(entry.text("value"), value.range, kConfigurationFile, id);
            engine::log(value.logLine, static_cast<double>(this->*value.field));
            return;
        }
    });
    if (!parsed) {
        engine::log("GameControl: Error parsing the 'Game Configuration Parameters File' with name -> %s",
                    kConfigurationFile);
    }
}

void GameControl::loadStudentParameters() {
    // Both student table loads raise this count, so a value remembered together with its version
    // can be told from one worked out from the current tables. Another load that changes these
    // maps has to raise it too.
    ++student_tables_version;
    loadRecords(kStudentParametersFile, "GameControl: Error parsing the 'Student Parameters' with name -> %s",
                student_parameters, readStudentParameter, byName<StudentParameter>);
}

// The key comes from the entry's "name" element and not from the record, as byName would take it.
void GameControl::loadStudentLevelParameters() {
    ++student_tables_version;
    loadRecords(kStudentLevelParametersFile,
                "GameControl: Error parsing the 'Student Level Parameters' with name -> %s",
                student_level_parameters, readStudentLevelParameter,
                [](const RulesEntry& entry, const StudentLevelParameter&) { return entry.text("name"); });
}

// Keyed by the "id" attribute. A missing attribute is not logged and files the record under an
// empty key.
void GameControl::loadRewardParameters() {
    loadRecords(kStageRewardsFile,
                "GameControl: Error parsing the 'Stage Rewards Parameters' with name -> %s",
                reward_parameters, readStageRewards,
                [](const RulesEntry& entry, const StageRewards&) { return entry.attribute("id"); });
}

// The language is read at the time of the call, so a language change needs another call. With code
// "en" the path is "parameters/StudentProfiles-en.xml", 33 characters, well inside the buffer; a
// longer result would be cut off, not overrun.
void GameControl::loadStudentProfileParameters() {
    char path[128];
    std::snprintf(path, sizeof(path), "%s-%s.xml", kStudentProfilesStem,
                  LanguageManager::getInstance()->getLanguageCode().c_str());
    loadRecords(path, "GameControl: Error parsing the 'Student Profiles Parameters' with name -> %s",
                student_profiles, readStudentProfile, byName<StudentProfile>);
}

// Parses the stamina file anew on each call. An unknown stage or a file that does not parse costs
// 0, with a log line, and hasEnoughStaminaForStage then compares against that 0.
int GameControl::getStaminaCost(const std::string& courseId) {
    int cost = 0;
    bool found = false;
    const bool parsed = forEachRootChild(kStaminaFile, [&](const RulesEntry& entry) {
        // The visit cannot be stopped early, so the flag skips the remaining entries. The first
        // match wins here, whereas loadRecords keeps the last.
        if (found || entry.attribute("id") != courseId) return;
        found = true;
        cost = entry.integer("cost", kCountRange);
    });
    if (!parsed) engine::log("GameControl: Error parsing 'Stamina Parameters' with name -> %s", kStaminaFile);
    if (!found) engine::log("'getStaminaCost' error, stage with id '%s' not found.", courseId.c_str());
    return cost;
}
