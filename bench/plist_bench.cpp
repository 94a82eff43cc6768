// Cost of the save file round trip: the game rewrites the whole save after almost every change.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "services/engine/core/value.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_utils.h"
#include "services/engine/storage/plist.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A save late in the campaign: every stage cleared, every character levelled, a full restore point.
ValueMap lateGameSave() {
    // Nine names, padded with spaces only to line the columns up. Each one appears four times in
    // the save: as a key of the levels, inside an item key, in the unlocked list and as a student
    // of the restore point.
    const char* characters[] = {"shujinkou", "umehara", "tennis",   "hara", "cute",
                                "miriota",   "suibu",   "tsundere", "yanki"};
    ValueMap save;
    ValueMap cleared;
    for (int stage = 1; stage <= 25; ++stage) {
        // The states cycle through 1 to 5 as the stage rises: stage 1 gets 2, stage 4 gets 5 and
        // stage 5 wraps round to 1.
        cleared[std::to_string(stage) + "時間目"] = ValueMap{{"clear_state", Value(stage % 5 + 1)}};
    }
    save["cleared_stages"] = cleared;
    ValueMap levels;
    ValueMap items;
    ValueVector unlocked;
    ValueVector students;
    for (const char* name : characters) {
        levels[name] = 30;
        items[std::string(name) + "_item"] = 7;
        unlocked.emplace_back(name);
        students.emplace_back(ValueMap{{"name", Value(name)},
                                       {"hp", Value(850)},
                                       {"ascension_level", Value(2)},
                                       {"location", Value(ValueVector{Value(208.f), Value(560.f)})}});
    }
    save["character_levels"] = levels;
    save["current_items"] = items;
    save["unlocked_characters"] = unlocked;
    save["restore_info"] = ValueMap{{"course_id", Value("25時間目")},
                                    {"wave_number", Value(6)},
                                    {"cost_multiplier", Value(0.8f)},
                                    {"students", Value(students)}};
    save["current_gold"] = 123456;
    // Near 1.7 billion neighbouring floats lie 128 apart, so the fraction of this number needs a
    // double.
    save["last_absolute_time"] = 1700000000.123456;
    save["game_started"] = true;
    return save;
}

// The save is built before the loop, so the time covers the conversion to text and the freeing of
// that text.
void BM_SerializeSave(benchmark::State& state) {
    const ValueMap save = lateGameSave();
    for (auto _ : state) benchmark::DoNotOptimize(engine::plist::serialize(save));
}
BENCHMARK(BM_SerializeSave);

void BM_ParseSave(benchmark::State& state) {
    // The input is the serializer's own output, so a change to what it writes also changes what
    // this benchmark parses.
    const std::string xml = engine::plist::serialize(lateGameSave());
    for (auto _ : state) {
        // A new value for each pass keeps one parse from starting on the tree of the last;
        // building and destroying it counts in the time.
        Value out;
        benchmark::DoNotOptimize(engine::plist::parse(xml, out));
    }
    state.SetLabel(std::to_string(xml.size()) + " bytes");
}
BENCHMARK(BM_ParseSave);

// The whole save as the game does it, synced to disk (depends on the file system under TMPDIR).
void BM_WriteSaveFile(benchmark::State& state) {
    // mkdtemp overwrites the six X's in place, so this has to be a writable array, and on success
    // `folder` points into it.
    char pattern[] = "/tmp/velmora-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = std::string(folder) + "/game_info.plist";
    const ValueMap save = lateGameSave();
    // Every pass writes to the same path, so passes after a successful write meet an existing
    // file.
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::FileUtils::getInstance()->writeValueMapToFile(save, path));
    engine::FileUtils::getInstance()->removeDirectory(folder);
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMicrosecond);

}  // namespace
