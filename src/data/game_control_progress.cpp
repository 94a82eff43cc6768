// GameControl: stage and chapter progress, each stage's best result and the mid-stage restore point.
#include "data/game_control.h"
#include "data/save_keys.h"
#include "services/engine/core/log.h"

using namespace save_keys;

namespace {

// The fallback is static because a reference to it is returned. A found value is returned by
// reference too, so the map has to outlive its use.
const engine::Value& valueAt(const engine::ValueMap& map, const char* key) {
    static const engine::Value none;
    const auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

// The keys and the x, y order here have to match decodeStudent, or saved restore points lose those
// fields.
engine::Value encodeStudent(const RestoreInfo::StudentState& student) {
    engine::ValueMap entry;
    entry["name"] = student.name;
    entry["hp"] = student.hp;
    entry["ascension_level"] = student.ascension_level;
    entry["location"] = engine::ValueVector{engine::Value(student.x), engine::Value(student.y)};
    return engine::Value(std::move(entry));
}

// A location with fewer than two numbers reads the missing ones as 0.
RestoreInfo::StudentState decodeStudent(const engine::ValueMap& entry) {
    RestoreInfo::StudentState student;
    student.name = valueAt(entry, "name").asString();
    student.hp = valueAt(entry, "hp").asInt();
    student.ascension_level = valueAt(entry, "ascension_level").asInt();
    const engine::ValueVector& location = valueAt(entry, "location").asValueVector();
    if (location.size() > 0) student.x = location[0].asFloat();
    if (location.size() > 1) student.y = location[1].asFloat();
    return student;
}

}  // namespace

int GameControl::getLastCompletedStage() const {
    return readInt(kLastCompletedStage, 0);
}

// Stores n even when it is lower than the saved stage, unlike setStageClearInfo, which only raises
// it.
void GameControl::unlockStage(int n) {
    storeAndSave(kLastCompletedStage, n);
}

// The -1 stands for a missing key, so any n from 0 up then counts as new progress;
// checkInitialSettings stores 0 when a game starts.
int GameControl::getLastCompletedManga() const {
    return readInt(kLastCompletedManga, -1);
}

// Only moves forward, and the result tells whether it did: with 3 stored, 3 returns false and
// writes nothing, while 4 is saved and returns true.
bool GameControl::updateLastCompletedManga(int n) {
    if (getLastCompletedManga() >= n) return false;
    storeAndSave(kLastCompletedManga, n);
    return true;
}

// For a stage with no entry the record still carries the course id, with its default clear state,
// so the caller gets a usable record either way.
StageClearInfo GameControl::getStageClearInfo(const std::string& courseId) const {
    StageClearInfo info;
    info.course_id = courseId;
    const engine::ValueMap& cleared = readMap(kClearedStages);
    const auto found = cleared.find(courseId);
    if (found == cleared.end()) {
        engine::log("Previous stage info for room '%s' not found.", courseId.c_str());
        return info;
    }
    info.clear_state = valueAt(found->second.asValueMap(), kClearState).asInt();
    return info;
}

std::string GameControl::setStageClearInfo(int stageNumber, const StageClearInfo& info,
                                           const std::vector<std::string>& characters) {
    // Replaces the stage's entry whatever it held, so a caller that wants to keep an earlier
    // result has to compare it through getStageClearInfo first.
    game_data[kClearedStages].asValueMap()[info.course_id] =
        engine::ValueMap{{kClearState, info.clear_state}};
    // Replaying an earlier stage must not take progress back: with 7 stored, clearing stage 3
    // leaves 7. The value goes straight into game_data because the save at the end covers it.
    if (getLastCompletedStage() < stageNumber) game_data[kLastCompletedStage] = stageNumber;

    // Every new character in the list is unlocked, but only the last one is returned; the result
    // is empty when all were unlocked before.
    std::string lastUnlocked;
    for (const std::string& name : characters) {
        if (isUnlockedCharacter(name)) continue;
        unlockCharacter(name);
        lastUnlocked = name;
    }
    saveGameDataFile();
    return lastUnlocked;
}

// Replaces the previous restore point as a whole, so there is at most one. The keys are spelled
// out again in loadRestoreInfo and have to change in both places.
void GameControl::saveRestoreInfo(const RestoreInfo& info) {
    engine::ValueVector students;
    for (const RestoreInfo::StudentState& student : info.students) students.push_back(encodeStudent(student));

    engine::ValueMap point;
    point["course_id"] = info.course_id;
    point["wave_number"] = info.wave_number;
    point["current_cost"] = info.current_cost;
    point["nakamura_hp"] = info.nakamura_hp;
    point["clear_state_continue_used"] = info.continue_used;
    point["clear_state_shujinkou_fainted"] = info.shujinkou_fainted;
    point["clear_state_student_fainted"] = info.student_fainted;
    point["cost_multiplier"] = info.cost_multiplier;
    point["students"] = std::move(students);
    storeAndSave(kRestoreInfo, std::move(point));
    engine::log("GameControl: Restore info saved.");
}

RestoreInfo GameControl::loadRestoreInfo() const {
    RestoreInfo info;
    const engine::ValueMap& point = readMap(kRestoreInfo);
    // An empty map is what deleteRestoreInfo leaves behind. The default record returned here has
    // an empty course id and wave -1, which callers take as nothing to resume.
    if (point.empty()) return info;

    const auto field = [&point](const char* key) -> const engine::Value& { return valueAt(point, key); };
    // Absent keys keep the record's defaults.
    if (point.count("course_id")) info.course_id = field("course_id").asString();
    // The guard matters because the default is -1: a missing number read as 0 would pass for a
    // valid first wave.
    if (point.count("wave_number")) info.wave_number = field("wave_number").asInt();
    info.current_cost = field("current_cost").asInt();
    info.nakamura_hp = field("nakamura_hp").asInt();
    info.continue_used = field("clear_state_continue_used").asBool();
    info.shujinkou_fainted = field("clear_state_shujinkou_fainted").asBool();
    info.student_fainted = field("clear_state_student_fainted").asBool();
    // Guarded for the same reason, since the default factor is 1 and not 0.
    if (point.count("cost_multiplier")) info.cost_multiplier = field("cost_multiplier").asFloat();
    for (const engine::Value& student : field("students").asValueVector()) {
        info.students.push_back(decodeStudent(student.asValueMap()));
    }
    engine::log("GameControl: Restore info found, course id:%s, wave number:%i.", info.course_id.c_str(),
                info.wave_number);
    return info;
}

// Empties the stored map instead of removing the key, which loadRestoreInfo treats as no restore
// point. The first check avoids a save when no point was ever stored.
void GameControl::deleteRestoreInfo() {
    if (!game_data.count(kRestoreInfo)) return;
    storeAndSave(kRestoreInfo, engine::ValueMap());
    engine::log("GameControl: Restore info deleted.");
}
