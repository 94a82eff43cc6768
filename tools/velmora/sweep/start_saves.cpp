/*
 * Plays the campaign forward in a single player folder and copies that folder before each further
 * stage is attempted. The loop alternates the two: it takes the player's data as the start save of
 * the stage at hand, then plays to that stage in a child run, so the next copy holds the outcome.
 * Progress builds up in the one folder, so the stages must be taken in order.
 */
#include "sweep/start_saves.h"

#include <filesystem>
#include <system_error>

#include "run/campaign_tally.h"
#include "sweep/sweep_progress.h"

namespace fs = std::filesystem;

namespace {

// Both steps share one error code: the copy is skipped when the target folder cannot be made, and
// the message gives the reason of the step that failed.
bool copyFolder(const std::string& from, const std::string& to, std::string& error) {
    std::error_code failure;
    fs::create_directories(to, failure);
    if (!failure)
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, failure);
    if (!failure) return true;
    error = "the save folder '" + from + "' cannot be copied to '" + to + "': " + failure.message();
    return false;
}

}  // namespace

bool buildStartSaves(const std::vector<CourseEntry>& campaign, const SweepSettings& settings,
                     const std::string& workFolder, SweepProgress& progress, std::vector<StartSave>& saves,
                     std::string& error) {
    const std::string player = workFolder + "/player";
    const std::string attemptFolder = workFolder + "/campaign_run";
    std::error_code failure;
    fs::create_directories(player, failure);
    fs::create_directories(attemptFolder, failure);
    if (failure) {
        error = "the campaign's folders cannot be made under '" + workFolder + "': " + failure.message();
        return false;
    }
    saves.clear();
    bool lastCleared = true;
    for (size_t stage = 0; stage < campaign.size(); ++stage) {
        StartSave save;
        save.afterAClear = lastCleared;
        // No campaign run has touched the player folder at the first stage, so its save keeps an
        // empty folder name and nothing is copied.
        if (stage > 0) {
            save.folder = workFolder + "/start_" + std::to_string(campaign[stage].roomNumber);
            if (!copyFolder(player, save.folder, error)) return false;
        }
        saves.push_back(save);
        // The last stage's clear starts nothing.
        if (stage + 1 == campaign.size()) break;

        const std::string& course = campaign[stage].id;
        progress.playingThroughTheMap(course);
        const ChildRun mapRun = campaignRun(settings, campaign[stage].roomNumber, player, attemptFolder);
        CampaignEnd end;
        // The child runs while the arguments are evaluated, so before the attempt folder is read.
        if (!readCampaignRun(attemptFolder, runChild(mapRun), end, error)) {
            error = "the campaign's run to " + course + " failed: " + error;
            return false;
        }
        lastCleared = end.stopped == CampaignStop::Reached;
        progress.startSaveBuilt(course, lastCleared ? end.lastTries : kTriesInARow, lastCleared);
    }
    return true;
}
