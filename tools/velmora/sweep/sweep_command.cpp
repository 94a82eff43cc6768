/*
 * Runs the whole sweep, from the options to the printed table. The stages are chosen first, then a
 * start save is built for each campaign stage up to the last chosen one. From these, one child run
 * is prepared per stage, seed and policy, each with its own copy of the save. As the children end,
 * a callback adds their results to the tally of their stage, and the tallies become the table. The
 * vectors are tied together by index, so they must be filled in step.
 */
#include "sweep/sweep_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "bot/bot_player.h"
#include "run/course_list.h"
#include "runner_files.h"
#include "runner_options.h"
#include "sweep/child_runs.h"
#include "sweep/stage_runs.h"
#include "sweep/stage_strength.h"
#include "sweep/start_saves.h"
#include "sweep/sweep_progress.h"
#include "sweep/sweep_table.h"

namespace fs = std::filesystem;

namespace {

void reportFailure(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
}

// The sweep's own folder under the system's temporary one, removed with everything in it at the end.
class WorkFolder {
  public:
    WorkFolder() {
        const char* base = std::getenv("TMPDIR");
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string. An unset or empty TMPDIR falls back to /tmp.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-sweep-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Empty when it could not be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The command line as a shell would take it again.
std::string commandLine(int argc, char** argv) {
    std::string line = "velmora";
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // An empty word is not plain: it comes out as '' and so stays an argument of its own.
        const bool plain =
            !word.empty() && word.find_first_not_of(
                                 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                 "-_./=:,+@") == std::string::npos;
        if (plain) {
            line += " " + word;
            continue;
        }
        std::string quoted = "'";
        // A single quote cannot stand inside single quotes, so each one closes the quoting, adds
        // an escaped quote and opens it again: it's becomes 'it'\''s'.
        for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += " " + quoted + "'";
    }
    return line;
}

// The stages asked for, and the campaign up to the last of them, both in room-number order.
bool chooseStages(const RunnerOptions& options, std::vector<CourseEntry>& campaign,
                  std::vector<CourseEntry>& chosen, std::string& error) {
    const std::string rooms = options.assetsFolder + "/parameters/Rooms.xml";
    std::vector<CourseEntry> courses;
    if (!readCourses(rooms, courses, error)) return false;
    // The sort is stable, so courses with the same room number keep the order they were read in.
    // The range message further down also relies on the sorting, as it takes the lowest and
    // highest numbers from the two ends.
    std::stable_sort(courses.begin(), courses.end(),
                     [](const CourseEntry& a, const CourseEntry& b) { return a.roomNumber < b.roomNumber; });
    // A bound of zero or less counts as not given. The first stage is thus at least 1, which keeps
    // the chosen stages a part of the campaign built below.
    const int first = options.firstStage > 0 ? options.firstStage : 1;
    const int last = options.lastStage > 0 ? options.lastStage : courses.back().roomNumber;
    for (const CourseEntry& course : courses) {
        if (course.roomNumber >= first && course.roomNumber <= last) chosen.push_back(course);
    }
    if (chosen.empty()) {
        error = "no classroom stage of '" + rooms + "' has a room number from " + std::to_string(first) +
                " to " + std::to_string(last) + "; its stages run from " +
                std::to_string(courses.front().roomNumber) + " to " +
                std::to_string(courses.back().roomNumber);
        return false;
    }
    // The campaign starts from room 1 even when the choice starts later, because a start save
    // needs the stages before it played. With stages 5 to 7 asked for, the choice is 5 to 7 and
    // the campaign 1 to 7.
    for (const CourseEntry& course : courses) {
        if (course.roomNumber >= 1 && course.roomNumber <= chosen.back().roomNumber)
            campaign.push_back(course);
    }
    return true;
}

// One child run of the sweep and what it counts for.
struct SweepRun {
    // Index into the tallies and the counts of runs left.
    size_t stage = 0;
    std::string policy;
    std::string folder;
};

int machineCores() {
    // sysconf gives -1 when it cannot tell, which becomes one job instead of a negative count.
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// The four spaces before the command make it a code block in Markdown, so its characters are shown
// as typed.
std::string tableFile(const std::string& table, const std::string& command) {
    return "# Balance\n\n"
           "The balancing sweep's table: every classroom stage played from the save a player has on reaching "
           "it, over\nseeds and both bot policies (docs/runner.md, \"The sweep\"). Made with:\n\n    " +
           command + "\n\n" + table;
}

}  // namespace

int runSweep(const RunnerOptions& options, int argc, char** argv) {
    const auto wallStart = std::chrono::steady_clock::now();
    std::string error;
    std::vector<CourseEntry> campaign;
    std::vector<CourseEntry> chosen;
    if (!prepareRunnerFiles(options, error) || !chooseStages(options, campaign, chosen, error)) {
        reportFailure(error);
        return kExitBadArguments;
    }
    // Declared before the work that uses it, so every return from here on removes the saves and
    // run folders with it.
    WorkFolder work;
    if (work.path().empty()) {
        reportFailure("the sweep's temporary folder cannot be made");
        return kExitRunFailed;
    }
    SweepSettings settings;
    settings.assetsFolder = absolutePath(options.assetsFolder);
    settings.seconds = options.seconds;
    settings.speed = options.speed;
    SweepProgress progress(::isatty(STDERR_FILENO) == 1);

    std::vector<StartSave> saves;
    if (!buildStartSaves(campaign, settings, work.path(), progress, saves, error)) {
        // Ends the redrawn line first; otherwise the message would be appended to it.
        progress.finish();
        reportFailure(error);
        return kExitRunFailed;
    }

    std::vector<std::string> chosenIds;
    for (const CourseEntry& stage : chosen) chosenIds.push_back(stage.id);
    const std::vector<long long> hitPoints =
        stageZombieHitPoints(settings.assetsFolder, work.path() + "/rules", chosenIds);

    const std::vector<std::string>& policies = botPolicyNames();
    std::vector<StageTally> tallies;
    std::vector<int> runsLeft;
    std::vector<SweepRun> sweepRuns;
    std::vector<ChildRun> childRuns;
    for (const CourseEntry& stage : chosen) {
        // The search finds a match, since the chosen stages are all in the campaign too. The index
        // then fits the saves, which hold one entry per campaign stage in the same order.
        const size_t campaignIndex = static_cast<size_t>(
            std::find_if(campaign.begin(), campaign.end(),
                         [&stage](const CourseEntry& c) { return c.roomNumber == stage.roomNumber; }) -
            campaign.begin());
        const StartSave& save = saves[campaignIndex];
        StageTally tally;
        tally.stage = stage;
        // This stage's tally is pushed at the end of the loop body, so until then the size of the
        // tallies is the stage's own index. The hit points were asked for in the order of the
        // chosen stages and line up with it.
        tally.zombieHitPoints = hitPoints[tallies.size()];
        tally.startsAfterAClear = save.afterAClear;
        for (long seed = 1; seed <= options.sweepSeeds; ++seed) {
            for (const std::string& policy : policies) {
                // The number of children so far makes the folder name unique across stages, seeds
                // and policies.
                SweepRun run{tallies.size(), policy,
                             work.path() + "/run_" + std::to_string(childRuns.size())};
                const std::string data = run.folder + "/data";
                std::error_code failure;
                fs::create_directories(data, failure);
                // For a new player there is no save to copy, and the run starts with an empty data
                // folder.
                if (!failure && !save.folder.empty()) {
                    fs::copy(save.folder, data, fs::copy_options::recursive, failure);
                }
                if (failure) {
                    reportFailure("the run folder '" + run.folder + "' cannot be made: " + failure.message());
                    return kExitRunFailed;
                }
                // The two vectors grow together, so the index the callback gets for a child also
                // finds its stage, policy and folder.
                childRuns.push_back(stageRun(settings, stage.id, seed, policy, data, run.folder));
                sweepRuns.push_back(run);
            }
        }
        // With 3 seeds and 2 policies, a stage is finished after 6 runs.
        runsLeft.push_back(options.sweepSeeds * static_cast<int>(policies.size()));
        tallies.push_back(tally);
    }

    const int jobs = options.sweepJobs > 0 ? options.sweepJobs : machineCores();
    int done = 0;
    int failed = 0;
    // The callback changes the tallies and counters without a lock, so its calls must not overlap.
    runChildren(childRuns, jobs, [&](size_t index, const ChildEnd& end) {
        const SweepRun& run = sweepRuns[index];
        StageTally& tally = tallies[run.stage];
        RunSummary summary;
        std::string why;
        if (readStageRun(run.folder, end, summary, why)) {
            tally.add(run.policy, summary);
        } else {
            ++tally.failedRuns;
            // The first failure says enough of what went wrong; the table counts the others.
            if (failed++ == 0) {
                progress.finish();
                reportFailure("a run of " + tally.stage.id + " failed: " + why);
            }
        }
        // The result has been read by now, so the folder goes at once and finished runs do not
        // pile up on the disk. An error here does not count against the run.
        std::error_code ignored;
        fs::remove_all(run.folder, ignored);
        progress.runEnded(++done, static_cast<int>(childRuns.size()));
        // Failed runs are counted down as well, so a stage is reported as finished even when some
        // of its runs gave no result.
        if (--runsLeft[run.stage] == 0) progress.stageFinished(tally.stage.id, tally.runs());
    });
    progress.finish();

    const std::string table = sweepTable(tallies, policies);
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The table goes to stdout while progress and failures go to stderr, so the output can be
    // redirected without them.
    std::printf("velmora: sweep of %zu stage%s, seeds 1 to %i, %zu policies: %zu runs in %.0f s\n\n%s",
                chosen.size(), chosen.size() == 1 ? "" : "s", options.sweepSeeds, policies.size(),
                childRuns.size(), wallSeconds, table.c_str());
    bool written = true;
    if (!options.tablePath.empty() &&
        !writeTextFile("the table", options.tablePath, tableFile(table, commandLine(argc, argv)), error)) {
        reportFailure(error);
        written = false;
    }
    // Failed runs do not hold back the table, but they do change the exit status, as does a table
    // file that could not be written.
    return written && failed == 0 ? kExitDone : kExitRunFailed;
}
