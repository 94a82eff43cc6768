/*
 * Describes the sweep's child runs and reads back what they leave behind. stageRun and campaignRun
 * only build a ChildRun; once that child has ended, its ChildEnd goes to readStageRun or
 * readCampaignRun along with the same `runFolder`. summaryPath and outputPath serve both halves,
 * so the reader looks where the child was told to write. Reading goes from the exit status to the
 * file and then to the JSON, and stops at the first step that fails.
 */
#include "sweep/stage_runs.h"

#include <algorithm>

#include "run/campaign_tally.h"
#include "runner_files.h"
#include "runner_options.h"
#include "services/engine/core/number_text.h"
#include "sweep/child_summary.h"
#include "sweep/sweep_table.h"

namespace {

std::string summaryPath(const std::string& runFolder) {
    return runFolder + "/summary.json";
}

std::string outputPath(const std::string& runFolder) {
    return runFolder + "/output.txt";
}

// The last lines of what a run printed, for a message about it.
std::string tailOf(const std::string& path) {
    // An output file that cannot be read is treated like an empty one, as this text only adds to
    // another error. Of 1000 bytes, the last 600 are shown after "...".
    std::string text;
    std::string ignored;
    if (!readTextFile("the run's output", path, text, ignored) || text.empty()) return "(it printed nothing)";
    constexpr size_t kShown = 600;
    return text.size() > kShown ? "..." + text.substr(text.size() - kShown) : text;
}

}  // namespace

ChildRun stageRun(const SweepSettings& settings, const std::string& course, long seed,
                  const std::string& policy, const std::string& dataFolder, const std::string& runFolder) {
    ChildRun run;
    // Each option and its value are separate words handed over without a shell, so spaces in a
    // folder or course name need no quoting.
    run.arguments = {"--headless", "--quiet",
                     "--assets",   settings.assetsFolder,
                     "--data",     dataFolder,
                     "--json",     summaryPath(runFolder),
                     "--course",   course,
                     "--seed",     std::to_string(seed),
                     "--policy",   policy,
                     "--seconds",  engine::formatDouble(settings.seconds),
                     "--speed",    engine::formatFloat(settings.speed)};
    run.outputFile = outputPath(runFolder);
    return run;
}

ChildRun campaignRun(const SweepSettings& settings, int roomNumber, const std::string& dataFolder,
                     const std::string& runFolder) {
    ChildRun run;
    // The time limit covers the whole campaign, so one run's seconds are multiplied by
    // kTriesInARow and held to the runner's maximum. At 3600 seconds the cap of 86400 takes hold
    // once the factor passes 24. min<double> is spelled out because the two arguments differ in
    // type.
    run.arguments = {
        "--headless",
        "--quiet",
        "--assets",
        settings.assetsFolder,
        "--data",
        dataFolder,
        "--json",
        summaryPath(runFolder),
        "--campaign",
        std::to_string(roomNumber),
        "--policy",
        kActivePolicy,
        "--seconds",
        engine::formatDouble(std::min<double>(settings.seconds * kTriesInARow, kMaxRunnerSeconds)),
        "--speed",
        engine::formatFloat(settings.speed)};
    run.outputFile = outputPath(runFolder);
    return run;
}

namespace {

// The summary a run that ended with `end` left; false with the reason (and what it printed) otherwise.
bool readSummaryFile(const std::string& runFolder, const ChildEnd& end, std::string& json,
                     std::string& error) {
    // A failure text means the child never started or died by a signal, so it takes precedence
    // over the status, which is then just -1. A summary file is not read after a bad end, even if
    // one exists.
    if (!end.failure.empty() || end.exitStatus != kExitDone) {
        error =
            (end.failure.empty() ? "it exited with status " + std::to_string(end.exitStatus) : end.failure) +
            "; it printed: " + tailOf(outputPath(runFolder));
        return false;
    }
    return readTextFile("the run's summary", summaryPath(runFolder), json, error);
}

}  // namespace

bool readStageRun(const std::string& runFolder, const ChildEnd& end, RunSummary& summary,
                  std::string& error) {
    std::string json;
    return readSummaryFile(runFolder, end, json, error) && readChildSummary(json, summary, error);
}

bool readCampaignRun(const std::string& runFolder, const ChildEnd& end, CampaignEnd& campaignEnd,
                     std::string& error) {
    std::string json;
    // The parser runs only when the file was read, so `error` keeps the reason of the step that
    // failed.
    return readSummaryFile(runFolder, end, json, error) && readCampaignSummary(json, campaignEnd, error);
}
