#include "run/run_summary.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <functional>

#include "services/engine/core/number_text.h"

namespace {

struct ConditionField {
    const char* key;
    bool ClearConditions::*flag;
};
// In the order the summary lists them.
constexpr ConditionField kConditionFields[] = {
    {"nakamura_full_hp", &ClearConditions::nakamuraFullHp},
    {"no_continues", &ClearConditions::noContinues},
    {"no_students_fainted", &ClearConditions::noStudentsFainted},
    {"shujinkou_not_fainted", &ClearConditions::shujinkouNotFainted},
};

// Walks the summary's keys in their order, handing each value to the one of the callbacks that fits its
// kind; both formats are written from this one list.
struct SummaryVisitor {
    std::function<void(const char*, const std::string&)> text;
    std::function<void(const char*, long long)> whole;
    // A number written as it stands (the shortest text that reads back exactly).
    std::function<void(const char*, const std::string&)> number;
    std::function<void(const char*, const std::optional<ClearConditions>&)> conditions;
    std::function<void(const char*, const std::map<std::string, int>&)> counts;
};

void visitSummary(const RunSummary& s, const SummaryVisitor& v) {
    v.text("course", s.course);
    v.text("policy", s.policy);
    v.whole("seed", s.seed);
    v.number("speed", engine::formatFloat(s.speed));
    v.text("result", runResultName(s.result));
    v.whole("stars", s.stars);
    v.conditions("conditions", s.conditions);
    v.whole("waves_reached", s.wavesReached);
    v.whole("wave_count", s.waveCount);
    v.whole("lives_left", s.livesLeft);
    v.whole("cost_spent", s.costSpent);
    v.whole("characters_placed", s.charactersPlaced);
    v.whole("continues", s.continues);
    v.whole("restarts", s.restarts);
    v.whole("experience_granted", s.experienceGranted);
    v.whole("gold_granted", s.goldGranted);
    v.counts("loot", s.loot);
    v.whole("touches", s.touches);
    v.whole("frames", static_cast<long long>(s.frames));
    v.number("simulated_seconds", engine::formatDouble(s.simulatedSeconds));
    v.text("save_digest", s.saveDigest);
    v.number("wall_seconds", engine::formatDouble(s.wallSeconds));
    v.number("simulated_per_wall", engine::formatDouble(s.simulatedPerWall));
}

constexpr int kKeyWidth = 22;

}  // namespace

const char* runResultName(RunResult result) {
    switch (result) {
        case RunResult::Cleared:
            return "cleared";
        case RunResult::Defeated:
            return "defeated";
        case RunResult::TimedOut:
            return "timed out";
        case RunResult::StoppedAtBattle:
            return "stopped at battle";
    }
    return "?";
}

std::string summaryText(const RunSummary& summary) {
    std::string out = "velmora: summary\n";
    auto line = [&out](const char* key, const std::string& value) {
        char padded[64];
        std::snprintf(padded, sizeof(padded), "  %-*s", kKeyWidth, key);
        out += padded + value + "\n";
    };
    SummaryVisitor visitor;
    visitor.text = line;
    visitor.number = line;
    visitor.whole = [&line](const char* key, long long value) { line(key, std::to_string(value)); };
    visitor.conditions = [&line](const char* key, const std::optional<ClearConditions>& conditions) {
        if (!conditions) {
            line(key, "none (not cleared)");
            return;
        }
        std::string shown;
        for (const ConditionField& field : kConditionFields) {
            shown += std::string(shown.empty() ? "" : ", ") + field.key + " " +
                     ((*conditions).*field.flag ? "yes" : "no");
        }
        line(key, shown);
    };
    visitor.counts = [&line](const char* key, const std::map<std::string, int>& counts) {
        std::string shown;
        for (const auto& [name, count] : counts) {
            shown += (shown.empty() ? "" : ", ") + name + " " + std::to_string(count);
        }
        line(key, shown.empty() ? "none" : shown);
    };
    visitSummary(summary, visitor);
    return out;
}

std::string summaryJson(const RunSummary& summary) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    SummaryVisitor visitor;
    visitor.text = [&writer](const char* key, const std::string& value) {
        writer.Key(key);
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    visitor.whole = [&writer](const char* key, long long value) {
        writer.Key(key);
        writer.Int64(value);
    };
    visitor.number = [&writer](const char* key, const std::string& value) {
        writer.Key(key);
        // A figure that is not finite (no wall time measured) has no JSON number.
        if (value.find_first_not_of("0123456789.-+e") != std::string::npos) {
            writer.Null();
        } else {
            writer.RawValue(value.c_str(), value.size(), rapidjson::kNumberType);
        }
    };
    visitor.conditions = [&writer](const char* key, const std::optional<ClearConditions>& conditions) {
        writer.Key(key);
        if (!conditions) {
            writer.Null();
            return;
        }
        writer.StartObject();
        for (const ConditionField& field : kConditionFields) {
            writer.Key(field.key);
            writer.Bool((*conditions).*field.flag);
        }
        writer.EndObject();
    };
    visitor.counts = [&writer](const char* key, const std::map<std::string, int>& counts) {
        writer.Key(key);
        writer.StartObject();
        for (const auto& [name, count] : counts) {
            writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
            writer.Int(count);
        }
        writer.EndObject();
    };
    visitSummary(summary, visitor);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
