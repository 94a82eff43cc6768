/*
 * Turns one walk over a summary's keys into readable text or JSON. Each function fills a visitor
 * with callbacks that append to a local output, then runs the caller's walk through it, so the
 * walk alone decides which keys appear and in what order. The clear conditions are read from one
 * table that both forms share.
 */
#include "run/summary_format.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>

namespace {

// Pairs a printed key with the flag it reports. The member pointer lets both forms loop over the
// table, so a condition added there appears in the text and in the JSON alike.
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

// Keys are padded to this width, with no other gap before the value, so a key has to be shorter
// than 22 characters to stand apart from it.
constexpr int kKeyWidth = 22;
// How the text form shows an empty name in a list (JSON keeps it empty).
constexpr const char* kNoName = "(no name)";

// The variant holds one of two types, so once it is known not to be text, getting the whole number
// cannot throw.
std::string shownValue(const std::variant<std::string, long long>& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<long long>(value));
}

}  // namespace

std::string summaryTextOf(const SummaryWalk& visit) {
    std::string out = "velmora: summary\n";
    auto line = [&out](const char* key, const std::string& value) {
        char padded[64];
        // The key is padded on the right: "touches" takes its 7 characters and 15 spaces, so the
        // values line up in one column.
        std::snprintf(padded, sizeof(padded), "  %-*s", kKeyWidth, key);
        out += padded + value + "\n";
    };
    // Every callback has to be set before the walk starts, since calling an empty std::function
    // throws. They hold references to this function's locals, so the visitor must not outlive the
    // call.
    SummaryVisitor visitor;
    visitor.text = line;
    visitor.optionalText = [&line](const char* key, const std::optional<std::string>& value) {
        line(key, value ? *value : "none");
    };
    visitor.number = line;
    visitor.whole = [&line](const char* key, long long value) { line(key, std::to_string(value)); };
    visitor.conditions = [&line](const char* key, const std::optional<ClearConditions>& conditions) {
        if (!conditions) {
            line(key, "none");
            return;
        }
        std::string shown;
        for (const ConditionField& field : kConditionFields) {
            shown += std::string(shown.empty() ? "" : ", ") + field.key + " " +
                     ((*conditions).*field.flag ? "yes" : "no");
        }
        line(key, shown);
    };
    // The map is sorted by name, so the same counts give the same line: a 2 and b 1 print as "a 2,
    // b 1".
    visitor.counts = [&line](const char* key, const std::map<std::string, int>& counts) {
        std::string shown;
        for (const auto& [name, count] : counts) {
            shown += (shown.empty() ? "" : ", ") + name + " " + std::to_string(count);
        }
        line(key, shown.empty() ? "none" : shown);
    };
    // One entry a line under the key, its fields as "key value".
    visitor.records = [&line, &out](const char* key, const std::vector<SummaryRecord>& records) {
        // The key's own line gives the number of entries, or "none" with no lines after it. Two
        // records print "2" and then two indented lines.
        line(key, records.empty() ? "none" : std::to_string(records.size()));
        for (const SummaryRecord& record : records) {
            std::string shown;
            for (const auto& [field, value] : record) {
                shown += (shown.empty() ? "" : ", ") + std::string(field) + " " + shownValue(value);
            }
            out += "    " + shown + "\n";
        }
    };
    visitor.texts = [&line](const char* key, const std::vector<std::string>& names) {
        std::string shown;
        for (const std::string& name : names) {
            // Replacing an empty name also keeps the separators right: a first name left empty
            // would leave shown empty, and the second name would then follow without a comma.
            shown += (shown.empty() ? "" : ", ") + (name.empty() ? std::string(kNoName) : name);
        }
        line(key, shown.empty() ? "none" : shown);
    };
    visit(visitor);
    return out;
}

std::string summaryJsonOf(const SummaryWalk& visit) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    // The walk writes its keys into this one object, so it is opened before the walk and closed
    // before the buffer is read.
    writer.StartObject();
    auto writeText = [&writer](const std::string& value) {
        writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    SummaryVisitor visitor;
    visitor.text = [&writer, &writeText](const char* key, const std::string& value) {
        writer.Key(key);
        writeText(value);
    };
    visitor.optionalText = [&writer, &writeText](const char* key, const std::optional<std::string>& value) {
        writer.Key(key);
        if (value) {
            writeText(*value);
        } else {
            writer.Null();
        }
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
            // The text goes in unquoted and unparsed, so the JSON shows the same digits as the
            // text form.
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
            // The length is passed along, so a name is written whole even if it holds a zero byte.
            writer.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
            writer.Int(count);
        }
        writer.EndObject();
    };
    visitor.records = [&writer, &writeText](const char* key, const std::vector<SummaryRecord>& records) {
        writer.Key(key);
        writer.StartArray();
        for (const SummaryRecord& record : records) {
            writer.StartObject();
            for (const auto& [field, value] : record) {
                writer.Key(field);
                if (const auto* text = std::get_if<std::string>(&value)) {
                    writeText(*text);
                } else {
                    writer.Int64(std::get<long long>(value));
                }
            }
            writer.EndObject();
        }
        writer.EndArray();
    };
    // Unlike the text form, an empty list stays an empty array here, and an empty name an empty
    // string.
    visitor.texts = [&writer, &writeText](const char* key, const std::vector<std::string>& names) {
        writer.Key(key);
        writer.StartArray();
        for (const std::string& name : names) writeText(name);
        writer.EndArray();
    };
    visit(visitor);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
