#pragma once
// The two forms of a run's summary, written from one walk over its keys: a readable block (one key a
// line) and a JSON object with the same keys in the same order.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "run/run_summary.h"

// One entry of a list in a summary: its fields in order, each a text or a whole number.
using SummaryRecord = std::vector<std::pair<const char*, std::variant<std::string, long long>>>;

// Hands each key's value to the callback that fits its kind.
struct SummaryVisitor {
    std::function<void(const char*, const std::string&)> text;
    // A text that may be missing: "none" in the text form, null in JSON.
    std::function<void(const char*, const std::optional<std::string>&)> optionalText;
    std::function<void(const char*, long long)> whole;
    // A number written as it stands (the shortest text that reads back exactly).
    std::function<void(const char*, const std::string&)> number;
    std::function<void(const char*, const std::optional<ClearConditions>&)> conditions;
    std::function<void(const char*, const std::map<std::string, int>&)> counts;
    std::function<void(const char*, const std::vector<SummaryRecord>&)> records;
    // A list of names in order.
    std::function<void(const char*, const std::vector<std::string>&)> texts;
};

// `visit` walks the summary's keys in their order through the visitor it is given.
using SummaryWalk = std::function<void(const SummaryVisitor&)>;
std::string summaryTextOf(const SummaryWalk& visit);
std::string summaryJsonOf(const SummaryWalk& visit);
