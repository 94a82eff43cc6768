/*
 * Takes a headless run from its options to its exit status, for one course or for a campaign. Both
 * entry points check what they are given, make the player, empty the data folder when a fresh
 * start is asked for, let a RunSession play, then print the summary and write the outputs. A
 * failure before the session exists returns kExitBadArguments; a failed launch or an output that
 * could not be written returns kExitRunFailed. The order matters: a course run takes the digests
 * of the save and settings before anything changes them, and player files are removed only after
 * the other checks have passed.
 */
#include "run/run_command.h"

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/bot_player.h"
#include "run/campaign_summary.h"
#include "run/campaign_tally.h"
#include "run/course_list.h"
#include "run/file_digest.h"
#include "run/recording.h"
#include "run/replay_player.h"
#include "run/run_session.h"
#include "run/run_summary.h"
#include "runner_files.h"
#include "runner_options.h"
#include "services/language_manager.h"

namespace {

void reportFailure(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
}

bool loadRecording(const std::string& path, Recording& recording, std::string& error) {
    std::string text;
    if (!readTextFile("the recording", path, text, error)) return false;
    if (readRecording(text, recording, error)) return true;
    // The reason from readRecording arrives in `error` and is wrapped with the path here; when the
    // file itself cannot be read, the text from readTextFile goes out as it is.
    error = "the recording '" + path + "' cannot be played: " + error;
    return false;
}

// A replay is the same run only from the files its run started from.
bool checkReplayStart(const Recording& recording, const std::optional<uint64_t>& save,
                      const std::optional<uint64_t>& settings, const std::string& dataFolder,
                      std::string& error) {
    // Two empty optionals compare equal and an empty one differs from any digest. A fresh run
    // leaves both empty, so its replay, which is fresh too, matches whatever the folder holds.
    if (save == recording.startSave && settings == recording.startSettings) return true;
    error = "the recording started from other files than the data folder '" + dataFolder +
            "' holds (save file " + digestText(recording.startSave) + " then, " + digestText(save) +
            " now; settings " + digestText(recording.startSettings) + " then, " + digestText(settings) +
            " now): replay it over the data folder as it was when the run was recorded";
    return false;
}

void sayFreshStart(const std::string& dataFolder, const std::vector<std::string>& removed) {
    if (removed.empty()) {
        std::printf("velmora: --fresh: '%s' held no save file or settings; a new player starts\n",
                    dataFolder.c_str());
        return;
    }
    std::string names;
    // The parentheses keep the name outside the choice; without them the first name would be lost.
    // Two names "a" and "b" become "a and b".
    for (const std::string& name : removed) names += (names.empty() ? "" : " and ") + name;
    std::printf("velmora: --fresh removed %s from '%s'; a new player starts\n", names.c_str(),
                dataFolder.c_str());
}

// A new player in the data folder; false with the reason when its files cannot be removed.
bool startFresh(const std::string& dataFolder, std::string& error) {
    std::vector<std::string> removed;
    // `removed` is filled by this call and decides which of the two messages is printed; after a
    // failure nothing is announced.
    if (!removePlayerFiles(dataFolder, removed, error)) return false;
    sayFreshStart(dataFolder, removed);
    return true;
}

// The outputs asked for, each tried even when another fails; false when one could not be written.
bool writeOutputs(const RunnerOptions& options, const std::string& summaryJsonText,
                  const Recording* recording, const RunSession& session) {
    // Only ever goes from true to false, so one failed output is enough for a failing exit status
    // while the later ones still get their turn.
    bool written = true;
    std::string error;
    if (!options.jsonPath.empty() &&
        !writeTextFile("the summary file", options.jsonPath, summaryJsonText, error)) {
        reportFailure(error);
        written = false;
    }
    // The recording is null when none was asked for, and for a campaign run, which passes nullptr.
    if (recording && !writeTextFile("the recording", options.recordPath, recordingText(*recording), error)) {
        reportFailure(error);
        written = false;
    }
    // Says nothing when no picture was taken; one gives "1 picture", two give "2 pictures".
    if (!options.screenshotFolder.empty() && session.picturesTaken() > 0) {
        std::printf("velmora: wrote %i picture%s into %s\n", session.picturesTaken(),
                    session.picturesTaken() == 1 ? "" : "s", options.screenshotFolder.c_str());
    }
    // The session gathered these while it played; they are reported only now, after the run.
    for (const std::string& failure : session.pictureFailures()) {
        reportFailure(failure);
        written = false;
    }
    return written;
}

// The part of the setup both kinds of run share. An `endFrame` of 0 leaves the limit to `seconds`.
// The campaign fields keep their defaults here and are set by runCampaign.
SessionSetup sessionSetup(const RunnerOptions& options, unsigned long long endFrame) {
    SessionSetup setup;
    // The engine resolves the sheets' pictures against the folder it is given; a relative one would
    // depend on where each path is joined.
    setup.assetsFolder = absolutePath(options.assetsFolder);
    setup.dataFolder = absolutePath(options.dataFolder);
    setup.course = options.course;
    setup.seed = options.seed;
    setup.speed = options.speed;
    setup.seconds = options.seconds;
    setup.endFrame = endFrame;
    setup.echoLog = !options.quiet;
    setup.stopAtBattle = options.stopAtBattle;
    setup.screenshotFolder = options.screenshotFolder;
    setup.shotEvery = options.shotEvery;
    return setup;
}

// `options` must be the ones the run was played with, after a replay has put its own values in,
// and the digests those taken before play: checkReplayStart compares them with the data folder of
// a later replay.
Recording recordingOf(const RunnerOptions& options, const std::optional<uint64_t>& startSave,
                      const std::optional<uint64_t>& startSettings,
                      const std::vector<velmora_testing::TouchRecord>& touches, unsigned long long endFrame,
                      bool gaveUp) {
    Recording recording;
    recording.course = options.course;
    recording.seed = options.seed;
    recording.speed = options.speed;
    recording.policy = options.policy;
    recording.fresh = options.fresh;
    recording.startSave = startSave;
    recording.startSettings = startSettings;
    recording.touches = touches;
    recording.endFrame = endFrame;
    recording.gaveUp = gaveUp;
    return recording;
}

}  // namespace

int runOneCourse(const RunnerOptions& given) {
    // A copy, since a replay overwrites some of the options below.
    RunnerOptions options = given;
    std::string error;
    Recording replay;
    const bool replaying = !options.replayPath.empty();
    if (replaying) {
        if (!loadRecording(options.replayPath, replay, error)) {
            reportFailure(error);
            return kExitBadArguments;
        }
        // The recorded values win over the command line. They must be in place before checkCourse
        // reads the course and before `fresh` decides on the digests. The folders and the output
        // paths still come from the command line.
        options.course = replay.course;
        options.seed = replay.seed;
        options.speed = replay.speed;
        options.policy = replay.policy;
        options.fresh = replay.fresh;
    }
    // checkCourse runs only once prepareRunnerFiles has succeeded, so `error` holds the reason of
    // the first check that failed.
    if (!prepareRunnerFiles(options, error) ||
        !checkCourse(options.assetsFolder, options.dataFolder, options.course, error)) {
        reportFailure(error);
        return kExitBadArguments;
    }

    // Taken before startFresh and before the session, so they describe the files the run starts
    // from. A fresh run leaves them empty, as the files there now are about to be removed.
    const std::optional<uint64_t> startSave =
        options.fresh ? std::nullopt : fileDigest(saveFilePath(options.dataFolder));
    const std::optional<uint64_t> startSettings =
        options.fresh ? std::nullopt : fileDigest(settingsFilePath(options.dataFolder));
    // Comes before startFresh, so a refused replay has not removed the player's files.
    if (replaying && !checkReplayStart(replay, startSave, startSettings, options.dataFolder, error)) {
        reportFailure(error);
        return kExitBadArguments;
    }
    // One of the two is made, never both. They are declared here to outlive the session, which
    // holds only a reference to its player. The replayer keeps its own type because lateTouches
    // and touchesLeft, asked after the run, are not part of RunPlayer.
    std::unique_ptr<ReplayPlayer> replayer;
    std::unique_ptr<RunPlayer> bot;
    if (replaying) {
        replayer = std::make_unique<ReplayPlayer>(replay);
    } else if (!(bot = makeBotPlayer(options.policy, error))) {
        reportFailure(error);
        return kExitBadArguments;
    }
    RunPlayer& player = replaying ? static_cast<RunPlayer&>(*replayer) : *bot;
    // The last step that can refuse the run, because it deletes files: an unknown policy or a
    // recording that does not fit has already returned.
    if (options.fresh && !startFresh(options.dataFolder, error)) {
        reportFailure(error);
        return kExitBadArguments;
    }

    const SessionSetup setup = sessionSetup(options, replaying ? replay.endFrame : 0);
    // The joined strings are temporaries that live until the whole printf call is done, so their
    // c_str() stays valid for it.
    std::printf(
        "velmora: playing %s headless (%s), assets %s, data folder %s\n", options.course.c_str(),
        replaying ? ("replay of " + options.replayPath).c_str() : ("the " + options.policy + " bot").c_str(),
        options.assetsFolder.c_str(), options.dataFolder.c_str());
    // Output to a pipe or a file is buffered; without the flush this line could stay unseen while
    // a long run plays.
    std::fflush(stdout);

    RunSession session(setup, player);
    RunSummary summary;
    summary.policy = options.policy;
    if (!session.play(summary)) {
        reportFailure("the launch failed");
        return kExitRunFailed;
    }
    std::printf("velmora: ran %.1f s of game time in %llu frames\n%s", summary.simulatedSeconds,
                summary.frames, summaryText(summary).c_str());

    std::optional<Recording> recording;
    if (!options.recordPath.empty()) {
        // Made after the run, when the touches are complete and the player's giving up is settled.
        recording = recordingOf(options, startSave, startSettings, session.touches(), summary.frames,
                                player.hasGivenUp());
    }
    // Any of three signs shows that the replay diverged: a touch played late, touches left over,
    // or another end frame. With a recording that ends at frame 5000, a replay ending at 4990 is
    // reported even if no touch is left. The outputs are still written afterwards.
    if (replayer &&
        (replayer->lateTouches() > 0 || replayer->touchesLeft() > 0 || summary.frames != replay.endFrame)) {
        reportFailure("the replay went another way than its recording: it ended at frame " +
                      std::to_string(summary.frames) + " (the recording at " +
                      std::to_string(replay.endFrame) + "), " + std::to_string(replayer->lateTouches()) +
                      " touches came late and " + std::to_string(replayer->touchesLeft()) +
                      " were never played");
    }
    return writeOutputs(options, summaryJson(summary), recording ? &*recording : nullptr, session)
               ? kExitDone
               : kExitRunFailed;
}

namespace {

// The room number of every course of the rooms file the game reads, the final stage's included; false
// with the reason when the file cannot be read or no course has the goal's number.
bool campaignRooms(const RunnerOptions& options, std::map<std::string, int>& roomNumbers,
                   std::string& error) {
    const std::string path = roomsFilePath(options.assetsFolder, options.dataFolder);
    std::vector<CourseEntry> courses;
    if (!readCourses(path, courses, error)) return false;
    roomNumbers = roomNumbersOf(courses);
    // Gathered for the refusal below, in the order of the file, as in "1, 2, 3".
    std::string numbers;
    for (const CourseEntry& course : courses) {
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(course.roomNumber);
    }
    // The map leads from course to number, so the goal has to be looked for among the values.
    for (const auto& [course, number] : roomNumbers) {
        if (number == options.campaign) return true;
    }
    error = "no room of '" + path + "' has the room number " + std::to_string(options.campaign) +
            "; its room numbers are: " + numbers + ", and " + std::to_string(roomNumbers[kFinalStageCourse]) +
            " for the final stage";
    return false;
}

// The line that says where a campaign run stopped.
std::string campaignEnd(const CampaignSummary& summary) {
    switch (summary.stopped) {
        case CampaignStop::Reached:
            // The last stage played tells which wording fits. The check for an empty list comes
            // first because back() needs an element.
            if (!summary.stages.empty() && summary.stages.back().course == kFinalStageCourse) {
                return "reached: the final stage cleared";
            }
            return "reached: stage " + std::to_string(summary.campaign) + " cleared";
        case CampaignStop::Lost:
            return "stopped: " + summary.stoppedAt + " lost " + std::to_string(kTriesInARow) +
                   " times in a row";
        case CampaignStop::TimedOut:
            // With no stage in `stoppedAt` the line is just "timed out".
            return "timed out" + (summary.stoppedAt.empty() ? "" : " in " + summary.stoppedAt);
    }
    // Every case above returns, so only a value that none of them names gets here.
    return "";
}

}  // namespace

// Neither replays nor records: the end frame stays 0 and writeOutputs gets no recording. The goal
// number is checked against the rooms file before a player is made or a file removed.
int runCampaign(const RunnerOptions& options) {
    std::string error;
    std::map<std::string, int> roomNumbers;
    if (!prepareRunnerFiles(options, error) || !campaignRooms(options, roomNumbers, error)) {
        reportFailure(error);
        return kExitBadArguments;
    }
    // The text lookup is passed as a function, so LanguageManager is asked when a text is wanted
    // and not while the arguments are built.
    const std::unique_ptr<RunPlayer> player = makeCampaignPlayer(
        options.policy,
        [](const std::string& key) { return LanguageManager::getInstance()->getStringForKey(key); }, error);
    if (!player) {
        reportFailure(error);
        return kExitBadArguments;
    }
    if (options.fresh && !startFresh(options.dataFolder, error)) {
        reportFailure(error);
        return kExitBadArguments;
    }
    // playCampaign goes by the goal and the room numbers set here; it does not read the setup's
    // `course`.
    SessionSetup setup = sessionSetup(options, 0);
    setup.campaign = options.campaign;
    setup.roomNumbers = roomNumbers;
    std::printf(
        "velmora: playing the campaign to stage %i headless (the %s bot), assets %s, data folder %s\n",
        options.campaign, options.policy.c_str(), options.assetsFolder.c_str(), options.dataFolder.c_str());
    std::fflush(stdout);

    RunSession session(setup, *player);
    CampaignSummary summary;
    summary.policy = options.policy;
    if (!session.playCampaign(summary)) {
        reportFailure("the launch failed");
        return kExitRunFailed;
    }
    std::printf("velmora: %s; ran %.1f s of game time in %llu frames\n%s", campaignEnd(summary).c_str(),
                summary.simulatedSeconds, summary.frames, campaignSummaryText(summary).c_str());
    return writeOutputs(options, campaignSummaryJson(summary), nullptr, session) ? kExitDone : kExitRunFailed;
}
