#include "run/run_clock.h"

#include <algorithm>

#include "data/save_keys.h"
#include "runner_files.h"
#include "services/engine/core/log.h"
#include "services/engine/core/value.h"
#include "services/engine/storage/plist.h"

namespace {
// The year 5000, roughly.
constexpr double kLatestMoment = 1e11;
}  // namespace

double runClockStart(const std::string& saveFile, double newPlayerStart) {
    std::string text;
    std::string error;
    if (!readTextFile("the save file", saveFile, text, error)) return newPlayerStart;
    engine::Value root;
    // A save the game cannot read is its own concern (it keeps it aside and says so); the parser's
    // complaint would only be said twice.
    const engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    const bool parsed = engine::plist::parse(text, root);
    engine::setLogSink(previous);
    if (!parsed || root.getType() != engine::Value::Type::MAP) return newPlayerStart;
    const engine::ValueMap& save = root.asValueMap();
    const auto last = save.find(save_keys::kLastAbsoluteTime);
    if (last == save.end()) return newPlayerStart;
    const engine::Value::Type type = last->second.getType();
    if (type != engine::Value::Type::INTEGER && type != engine::Value::Type::DOUBLE &&
        type != engine::Value::Type::FLOAT) {
        return newPlayerStart;
    }
    const double lastMoment = last->second.asDouble();
    // Past any date a device shows, the clock's frame steps would be lost in its rounding.
    if (!(lastMoment >= 0.0 && lastMoment <= kLatestMoment)) return newPlayerStart;
    return std::max(newPlayerStart, lastMoment + kSecondsAwayBetweenRuns);
}
