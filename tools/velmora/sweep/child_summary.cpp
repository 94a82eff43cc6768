/*
 * Turns the JSON text of a child's summary into the sweep's own structs. Both readers go through
 * parseObject, then check that each required member exists and has the right type before taking
 * its value, since rapidjson's getters assert on a wrong type. Result and stop names are matched
 * against runResultName and campaignStopName, so no second list of strings has to be kept in step.
 * When a reader returns false, the caller's struct is untouched.
 */
#include "sweep/child_summary.h"

#include <rapidjson/document.h>

namespace {

// Only the values listed here and in kStops can be read back: one left out is refused as unknown,
// even if it has a name.
const RunResult kResults[] = {RunResult::Cleared, RunResult::Defeated, RunResult::TimedOut,
                              RunResult::StoppedAtBattle};
const CampaignStop kStops[] = {CampaignStop::Reached, CampaignStop::Lost, CampaignStop::TimedOut};

bool parseObject(const std::string& json, rapidjson::Document& document, std::string& error) {
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        error = "the run's summary is not a JSON object";
        return false;
    }
    return true;
}

}  // namespace

bool readChildSummary(const std::string& json, RunSummary& summary, std::string& error) {
    rapidjson::Document document;
    if (!parseObject(json, document, error)) return false;
    // A missing key gives null, which the check below tests before looking at the type.
    const auto member = [&document](const char* key) -> const rapidjson::Value* {
        const auto found = document.FindMember(key);
        return found == document.MemberEnd() ? nullptr : &found->value;
    };
    const rapidjson::Value* result = member("result");
    const rapidjson::Value* stars = member("stars");
    const rapidjson::Value* lives = member("lives_left");
    const rapidjson::Value* seconds = member("simulated_seconds");
    // The counts must be written as integers: 3 passes IsInt and 3.0 does not. The seconds may be
    // either, as GetDouble also converts an integer.
    if (!result || !result->IsString() || !stars || !stars->IsInt() || !lives || !lives->IsInt() ||
        !seconds || !seconds->IsNumber()) {
        error = "the run's summary lacks its result, stars, lives_left or simulated_seconds";
        return false;
    }
    bool known = false;
    for (RunResult candidate : kResults) {
        // Making one side a std::string compares the text; two char pointers would compare
        // addresses.
        if (result->GetString() == std::string(runResultName(candidate))) {
            summary.result = candidate;
            known = true;
        }
    }
    if (!known) {
        error = std::string("the run's summary has the unknown result '") + result->GetString() + "'";
        return false;
    }
    summary.stars = stars->GetInt();
    summary.livesLeft = lives->GetInt();
    summary.simulatedSeconds = seconds->GetDouble();
    return true;
}

bool readCampaignSummary(const std::string& json, CampaignEnd& end, std::string& error) {
    rapidjson::Document document;
    if (!parseObject(json, document, error)) return false;
    const auto stopped = document.FindMember("stopped");
    const auto stages = document.FindMember("stages");
    if (stopped == document.MemberEnd() || !stopped->value.IsString() || stages == document.MemberEnd() ||
        !stages->value.IsArray()) {
        error = "the campaign run's summary lacks its stopped or stages";
        return false;
    }
    bool known = false;
    for (CampaignStop candidate : kStops) {
        if (stopped->value.GetString() == std::string(campaignStopName(candidate))) {
            end.stopped = candidate;
            known = true;
        }
    }
    if (!known) {
        error = std::string("the campaign run's summary has the unknown stop '") +
                stopped->value.GetString() + "'";
        return false;
    }
    // Set first so that a reused `end` keeps no old count. A list whose last entry has no integer
    // `tries` still counts as a good summary, with 0.
    end.lastTries = 0;
    const auto& list = stages->value.GetArray();
    // Empty is tested first because Size() is unsigned, and 0 - 1 would wrap to a huge index. With
    // tries of 1 and then 4, the result is 4.
    if (!list.Empty() && list[list.Size() - 1].IsObject()) {
        const auto tries = list[list.Size() - 1].FindMember("tries");
        if (tries != list[list.Size() - 1].MemberEnd() && tries->value.IsInt())
            end.lastTries = tries->value.GetInt();
    }
    return true;
}
