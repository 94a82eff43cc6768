// The runner as a shell or a script meets it: each row runs the real executable with a command line and
// checks its exit status, what it says on stderr and stdout, and what it leaves on disk.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/campaign_files.h"
#include "support/case_name.h"
#include "support/test_paths.h"
#include "sweep/stage_strength.h"
#include "testing/process_state.h"
#include "tools/file_text.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;

// One row of the command-line table. The parameterized test passes its arguments to
// RunnerTest::run, which starts the real executable through a shell and captures both output
// streams, then holds the exit status, the streams and the disk against the other fields. The
// texts may carry "{tmp}" and "{assets}" because rows are built before a fixture, and so a
// temporary folder, exists; they are expanded only when the test runs.
struct RunnerCase {
    const char* name;
    // Added after a quick run's own arguments (--headless --seconds 0 --assets <build's> --data <tmp>),
    // so a later argument wins. "{tmp}" stands for the case's temporary folder, "{assets}" for the
    // build's asset folder.
    std::vector<std::string> arguments;
    // The rows use 0 for a run that ended normally, a timed-out campaign included, 2 for a refused
    // command line, and 1 when the run took place but its summary could not be written afterwards.
    int exitStatus;
    // A piece of what stderr (or stdout) must say; empty: stderr must say nothing.
    std::string stderrHas;
    // Unlike stderrHas, an empty text here demands nothing: searching for an empty string matches
    // at position 0 of whatever was printed.
    std::string stdoutHas;
    // A file or folder that must be there after the run.
    std::string made;
    // The arguments alone, without the quick run's (for the sweep, which takes no data folder).
    bool bare = false;
};

// A command line refused before anything runs: exit status 2 and `message` on stderr.
RunnerCase refused(const char* name, std::vector<std::string> arguments, std::string message,
                   bool bare = false) {
    // The empty stdoutHas and made leave those two checks without effect. Status 2 brings its own
    // check instead: the test then requires that stdout holds no "velmora: ran" line.
    return RunnerCase{name, std::move(arguments), 2, std::move(message), "", "", bare};
}

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RunnerCase. The quotes keep an empty argument visible in a failure report, as in '--data' ''.
void PrintTo(const RunnerCase& c, std::ostream* out) {
    for (const std::string& argument : c.arguments) *out << "'" << argument << "' ";
}

// Makes one shell word out of any text, so spaces, an empty argument and non-ASCII course names
// reach the runner unchanged by the shell.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote in the text closes the word, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Shared by the table of command lines and the longer tests below. SetUp lays out the files the
// rows refer to, run() starts the executable, and out and err hold what its latest run printed.
class RunnerTest : public ::testing::Test {
  protected:
    // Lays out both good and deliberately unusable paths under the temporary folder. A row's
    // expected message often depends on exactly what is made here, so changing a name or a content
    // can change which refusal the runner gives.
    void SetUp() override {
        // With an empty path the names below would start at the root of the file system, as in
        // "/cwd". A fatal failure in SetUp also keeps the test body from running.
        ASSERT_FALSE(tmp.path().empty());
        fs::create_directories(cwd());
        // An existing folder with nothing in it, used both as an asset folder lacking the game's
        // files and as a summary path that turns out to be a folder.
        fs::create_directories(tmp.path() + "/empty");
        // A folder stands where the screenshot would go, so the screenshot folder itself is
        // acceptable while the picture inside it cannot be written.
        fs::create_directories(tmp.path() + "/blocked_shots/last_frame.png");
        // Serves as a file where a folder is wanted, as a parent that "{tmp}/a_file/data" cannot
        // be made under, and as a recording whose first line is not the expected one.
        ASSERT_TRUE(writeFile(tmp.path() + "/a_file", "not a folder"));
        // The build's assets, reached from the working folder as "../assets".
        fs::create_directory_symlink(assetsDir(), tmp.path() + "/assets");
        // A player's files in the quick run's data folder, and one of someone else's.
        const std::string emptyList =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n";
        // These two files are what --fresh must remove, while notes.txt beside them must stay.
        // Their presence also makes this folder differ from the "start none none" of the
        // recordings below.
        ASSERT_TRUE(writeFile(tmp.path() + "/data/game_info.plist", emptyList));
        ASSERT_TRUE(writeFile(tmp.path() + "/data/UserDefault.plist", emptyList));
        ASSERT_TRUE(writeFile(tmp.path() + "/data/notes.txt", "kept"));
        const std::string header =
            "velmora-record 1\ncourse 1時間目\nseed 1\nspeed 1\npolicy active\nfresh 0\nstart none none\n";
        ASSERT_TRUE(writeFile(tmp.path() + "/cut.record", header + "touch 3 began 40 135\n"));
        // Started from an empty data folder; the quick run's holds a player.
        ASSERT_TRUE(writeFile(tmp.path() + "/elsewhere.record", header + "end 10 0\n"));
    }

    // Everything else the tests make lies beside this folder, not in it, so a file found here
    // after a run can only come from a path that fell back to the working folder.
    std::string cwd() const { return tmp.path() + "/cwd"; }

    // Applied to the arguments as well as to the expected texts and paths, so a row can name the
    // same place on both sides: "{tmp}/a_file" in an argument and in the message about it become
    // the same path.
    std::string expand(std::string text) const {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{tmp}", tmp.path()},
                                          std::pair<std::string, std::string>{"{assets}", assetsDir()}}) {
            // The search resumes behind the inserted value, not at its start, so a value that
            // contained its own mark could not make the loop run forever.
            for (size_t at = text.find(mark); at != std::string::npos;
                 at = text.find(mark, at + value.size())) {
                text.replace(at, mark.size(), value);
            }
        }
        return text;
    }

    // Runs the runner from an empty working folder, the quick run's arguments first unless `bare`;
    // returns its exit status.
    int run(const std::vector<std::string>& extra, bool bare = false) {
        // Built as a list of separate words and quoted only when the command is put together, so
        // an argument keeps its boundaries even when it is empty.
        std::vector<std::string> arguments;
        // The quick run's arguments must come first, since a row overrides one by giving it again:
        // "--seconds 0" followed by "--seconds 5" runs five seconds.
        if (!bare) {
            arguments = {"--headless", "--seconds",         "0", "--assets", assetsDir(),
                         "--data",     tmp.path() + "/data"};
        }
        for (const std::string& argument : extra) arguments.push_back(expand(argument));
        // The change of folder happens in the shell started for this run, so the test process
        // keeps its own working folder. With "&&" the runner does not start if the folder cannot
        // be entered.
        std::string command = "cd " + shellQuoted(cwd()) + " && " + shellQuoted(VELMORA_RUNNER_PATH);
        for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
        // The two files lie outside the working folder, which must stay empty. Each run truncates
        // them, so a test that runs twice sees only the second run's output.
        command += " >" + shellQuoted(tmp.path() + "/stdout") + " 2>" + shellQuoted(tmp.path() + "/stderr");
        // Returns only once the runner has ended, so both files are complete when they are read.
        // The value is a wait status, not the exit status itself, hence the macros below.
        const int status = std::system(command.c_str());
        out = readWhole(tmp.path() + "/stdout");
        err = readWhole(tmp.path() + "/stderr");
        // If the shell did not exit normally the result is -1, which equals none of the expected
        // statuses.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder tmp;
    // Replaced by each call of run(). A test that needs the output of an earlier run must copy it
    // before the next one.
    std::string out;
    std::string err;
};

// RunnerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RunnerCommandLineTest : public RunnerTest, public ::testing::WithParamInterface<RunnerCase> {};

TEST_P(RunnerCommandLineTest, ExitsWithTheStatusAndMessageTheArgumentsCallFor) {
    const RunnerCase& c = GetParam();
    // The run takes place while this line is evaluated, and the message is streamed only after a
    // mismatch, so err already belongs to this run. The checks below depend on it having been
    // called.
    EXPECT_EQ(run(c.arguments, c.bare), c.exitStatus) << "stderr: " << err;
    // A row without an expected message insists on silence, so a new warning on an otherwise
    // successful run fails here.
    if (c.stderrHas.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(expand(c.stderrHas)), std::string::npos) << "stderr: " << err;
    }
    EXPECT_NE(out.find(expand(c.stdoutHas)), std::string::npos) << "stdout: " << out;
    // Not checked for status 1: the full-device row gets that status after a completed run and
    // expects the "velmora: ran" line.
    if (c.exitStatus == 2) {
        EXPECT_EQ(out.find("velmora: ran"), std::string::npos) << "nothing runs";
    }
    // The check is for existence after the run, whoever made the path. In the --fresh row it is
    // notes.txt from SetUp, so there it proves that the file survived.
    if (!c.made.empty()) {
        EXPECT_TRUE(fs::exists(expand(c.made))) << expand(c.made);
    }
    // Holds for refused command lines too. The row with relative folders still passes because its
    // "../relative_data" lands beside the working folder.
    EXPECT_TRUE(fs::is_empty(cwd())) << "nothing falls back to the working folder";
}

// The start of the line a completed run prints. As a constant pointer it is initialized before the
// table below is built, which itself happens during static initialization.
const char* const kRan = "velmora: ran";

// Each row becomes a test of its own with its own fixture, so rows cannot see each other's files.
// Most sweep rows set the bare flag: the quick run's own --data is already refused with --sweep,
// as the first sweep row shows, and would hide the refusal meant. Other rows keep the quick run's
// "--seconds 0" unless they need game time, which keeps the table fast. A message may be given in
// part, when its end depends on the system or on the files.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, RunnerCommandLineTest,
    ::testing::Values(
        // Seconds: up to one day of game time; more would overflow the frame count.
        RunnerCase{"help_says_the_seconds_limit_and_the_exit_statuses", {"--help"}, 0, "", "0 to 86400", ""},
        RunnerCase{"help_names_the_replay", {"--help"}, 0, "", "--replay FILE", ""},
        refused("seconds_above_one_day", {"--seconds", "86400.5"},
                "--seconds takes 0 to 86400 (one day of game time), not '86400.5'"),
        refused("seconds_past_the_frame_count", {"--seconds", "4e7"}, "not '4e7'"),
        refused("negative_seconds", {"--seconds", "-1"}, "--seconds takes 0 to 86400"),
        // The data folder.
        RunnerCase{"data_folder_made_when_missing",
                   {"--data", "{tmp}/new/data"},
                   0,
                   "",
                   kRan,
                   "{tmp}/new/data/UserDefault.plist"},
        // Folders named from the working folder reach the battle as absolute ones do.
        RunnerCase{"relative_folders",
                   {"--assets", "../assets", "--data", "../relative_data", "--seconds", "5"},
                   0,
                   "",
                   kRan,
                   "{tmp}/relative_data/game_info.plist"},
        refused("data_named_empty", {"--data", ""}, "--data needs a folder, not an empty name"),
        refused("data_is_a_file", {"--data", "{tmp}/a_file"},
                "the data folder '{tmp}/a_file' is a file, not a folder"),
        refused("data_under_a_file", {"--data", "{tmp}/a_file/data"},
                "the data folder '{tmp}/a_file/data' cannot be made: "),
        // The asset folder.
        refused("assets_missing", {"--assets", "{tmp}/nowhere"},
                "the asset folder '{tmp}/nowhere' does not exist"),
        refused("assets_is_a_file", {"--assets", "{tmp}/a_file"},
                "the asset folder '{tmp}/a_file' is a file, not a folder"),
        refused("assets_without_the_games_files", {"--assets", "{tmp}/empty"},
                "the asset folder '{tmp}/empty' has no game assets in it: 'parameters/Configuration.xml' is "
                "missing"),
        refused("assets_named_empty", {"--assets", ""}, "--assets needs a folder, not an empty name"),
        // The summary.
        RunnerCase{"json_written", {"--json", "{tmp}/run.json"}, 0, "", kRan, "{tmp}/run.json"},
        refused("json_in_a_missing_folder", {"--json", "{tmp}/nowhere/run.json"},
                "the summary file '{tmp}/nowhere/run.json' cannot be written: No such file or directory"),
        refused("json_is_a_folder", {"--json", "{tmp}/empty"},
                "the summary file '{tmp}/empty' cannot be written: it is a folder"),
        refused("json_named_empty", {"--json", ""}, "--json needs a file, not an empty name"),
        // Opens fine before the run; the write at the end fails.
        RunnerCase{"json_on_a_full_device",
                   {"--json", "/dev/full"},
                   1,
                   "the summary file '/dev/full' cannot be written: No space left on device",
                   kRan,
                   ""},
        // The course.
        refused("course_unknown", {"--course", "99時間目"},
                "there is no course '99時間目' in '{assets}/parameters/Rooms.xml'; its rooms are: 1時間目, "
                "2時間目, 3時間目"),
        refused("course_named_empty", {"--course", ""}, "--course needs a course name, not an empty one"),
        // The player and the game's stream.
        refused("policy_unknown", {"--policy", "lazy"}, "--policy takes active or passive, not 'lazy'"),
        refused("seed_negative", {"--seed", "-3"},
                "--seed takes a whole number from 0 to 2147483647, not '-3'"),
        refused("seed_not_whole", {"--seed", "1.5"}, "--seed takes a whole number"),
        refused("speed_zero", {"--speed", "0"}, "--speed takes a positive number up to 1000"),
        refused("argument_unknown", {"--frobnicate"}, "unknown argument '--frobnicate'"),
        // How the run starts and ends.
        RunnerCase{"fresh_removes_only_the_players_files",
                   {"--fresh"},
                   0,
                   "",
                   "velmora: --fresh removed game_info.plist and UserDefault.plist from '{tmp}/data'",
                   "{tmp}/data/notes.txt"},
        RunnerCase{"stop_at_battle",
                   {"--stop-at-battle", "--seconds", "60"},
                   0,
                   "",
                   "  result                stopped at battle\n",
                   ""},
        // Recordings.
        RunnerCase{"record_written", {"--record", "{tmp}/run.record"}, 0, "", kRan, "{tmp}/run.record"},
        refused("record_in_a_missing_folder", {"--record", "{tmp}/nowhere/run.record"},
                "the recording '{tmp}/nowhere/run.record' cannot be written: No such file or directory"),
        refused("record_at_battle", {"--record", "{tmp}/run.record", "--stop-at-battle"},
                "--record cannot go with --stop-at-battle"),
        refused("replay_missing", {"--replay", "{tmp}/nowhere.record"},
                "the recording '{tmp}/nowhere.record' cannot be read: No such file or directory"),
        refused("replay_of_no_recording", {"--replay", "{tmp}/a_file"},
                "the recording '{tmp}/a_file' cannot be played: line 1: it does not start with "
                "'velmora-record 1'"),
        refused("replay_cut_short", {"--replay", "{tmp}/cut.record"},
                "the recording '{tmp}/cut.record' cannot be played: line 8: it ends before its end line"),
        refused("replay_over_other_files", {"--replay", "{tmp}/elsewhere.record"},
                "the recording started from other files than the data folder '{tmp}/data' holds (save file "
                "none then, "),
        refused("replay_with_a_policy", {"--replay", "{tmp}/elsewhere.record", "--policy", "passive"},
                "--policy cannot go with --replay: the recording says how its run started"),
        refused("replay_with_a_seed", {"--seed", "4", "--replay", "{tmp}/elsewhere.record"},
                "--seed cannot go with --replay"),
        refused("replay_and_record", {"--replay", "{tmp}/elsewhere.record", "--record", "{tmp}/again.record"},
                "--record cannot go with --replay"),
        // The sweep.
        refused("sweep_with_a_data_folder", {"--sweep"},
                "--data is for a single run; the sweep chooses its courses, seeds, policies and folders"),
        refused("sweep_with_a_course", {"--headless", "--sweep", "--course", "1時間目"},
                "--course is for a single run", true),
        refused("seeds_without_a_sweep", {"--seeds", "3"}, "--seeds needs --sweep"),
        refused("sweep_seeds_zero", {"--headless", "--sweep", "--seeds", "0"},
                "--seeds takes a whole number from 1 to 10000, not '0'", true),
        refused("sweep_jobs_zero", {"--headless", "--sweep", "--jobs", "0"},
                "--jobs takes a whole number from 1 to 1024, not '0'", true),
        refused("sweep_stages_backwards", {"--headless", "--sweep", "--stages", "5-2"},
                "--stages takes room numbers A-B with A not above B (or one number), not '5-2'", true),
        refused("sweep_stages_not_in_the_pack",
                {"--headless", "--assets", "{assets}", "--sweep", "--stages", "90-99"},
                "no classroom stage of '{assets}/parameters/Rooms.xml' has a room number from 90 to 99; its "
                "stages run from 1 to 25",
                true),
        refused("sweep_table_in_a_missing_folder",
                {"--headless", "--sweep", "--table", "{tmp}/nowhere/balance.md"},
                "the table '{tmp}/nowhere/balance.md' cannot be written: No such file or directory", true),
        // The campaign run.
        RunnerCase{"campaign_times_out_at_once",
                   {"--campaign", "2"},
                   0,
                   "",
                   "  stopped               timed out\n",
                   ""},
        refused("campaign_room_unknown", {"--campaign", "99"},
                "no room of '{assets}/parameters/Rooms.xml' has the room number 99; its room numbers are: 1, "
                "2, 3"),
        refused("campaign_zero", {"--campaign", "0"},
                "--campaign takes a whole number from 1 to 999, not '0'"),
        refused("campaign_with_a_course", {"--campaign", "2", "--course", "1時間目"},
                "--course cannot go with --campaign: a campaign run plays the stages the map offers"),
        refused("campaign_at_battle", {"--campaign", "2", "--stop-at-battle"},
                "--stop-at-battle cannot go with --campaign"),
        refused("campaign_recorded", {"--campaign", "2", "--record", "{tmp}/run.record"},
                "--record cannot go with --campaign: a campaign run is not recorded"),
        refused("campaign_replayed", {"--campaign", "2", "--replay", "{tmp}/elsewhere.record"},
                "--replay cannot go with --campaign"),
        refused("campaign_in_a_sweep", {"--headless", "--sweep", "--campaign", "2"},
                "--campaign is for a single run", true),
        // The screenshot.
        RunnerCase{"screenshot_folder_made_when_missing",
                   {"--screenshot", "{tmp}/shots/new"},
                   0,
                   "",
                   kRan,
                   "{tmp}/shots/new/last_frame.png"},
        refused("screenshot_folder_is_a_file", {"--screenshot", "{tmp}/a_file"},
                "the screenshot folder '{tmp}/a_file' is a file, not a folder"),
        refused("screenshot_picture_is_a_folder", {"--screenshot", "{tmp}/blocked_shots"},
                "the picture '{tmp}/blocked_shots/last_frame.png' cannot be written: it is a folder"),
        RunnerCase{"screenshots_every_second",
                   {"--seconds", "2", "--screenshot", "{tmp}/shots/every", "--shot-every", "1"},
                   0,
                   "",
                   "velmora: wrote 3 pictures into {tmp}/shots/every",
                   "{tmp}/shots/every/at_1s.png"},
        refused("shots_without_a_folder", {"--shot-every", "1"}, "--shot-every needs --screenshot DIR"),
        refused("shots_never", {"--screenshot", "{tmp}/shots", "--shot-every", "0"},
                "--shot-every takes game seconds above 0, up to 86400, not '0'"),
        refused("screenshot_named_empty", {"--screenshot", ""},
                "--screenshot needs a folder, not an empty name")),
    caseName<RunnerCase>);

TEST_F(RunnerTest, TheSummarySaysWhatRan) {
    // The later "--seconds 0.5" replaces the quick run's 0, and the speed differs from 1 so that
    // the two values can be told apart in the summary.
    ASSERT_EQ(run({"--seconds", "0.5", "--speed", "2", "--json", "{tmp}/run.json"}), 0) << err;
    const std::string summary = readWhole(tmp.path() + "/run.json");
    // Half a second at 60 frames a second is 30 frames, plus the launch frame makes 31. The
    // doubled speed must not change that count.
    EXPECT_NE(summary.find("\"frames\": 31"), std::string::npos)
        << "the launch frame and 30 more: " << summary;
    EXPECT_NE(summary.find("\"speed\": 2"), std::string::npos) << summary;
}

// The summary's lines but the two that measure the machine.
std::string withoutWallTime(const std::string& json) {
    // Works on whole lines, so it relies on the summary putting each value on a line of its own; a
    // summary written on one line would be dropped entirely.
    std::istringstream lines(json);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("\"wall_seconds\"") == std::string::npos &&
            line.find("\"simulated_per_wall\"") == std::string::npos) {
            // getline strips the line end, so it is put back. Both summaries pass through here,
            // which makes a missing last newline count as no difference.
            kept += line + "\n";
        }
    }
    return kept;
}

TEST_F(RunnerTest, ARecordedRunReplaysToTheSameSummaryAndSaveFile) {
    // --fresh makes the recording start without the player files that SetUp wrote, and seed 5
    // gives the replayed summary a value that the second command line does not mention.
    ASSERT_EQ(run({"--fresh", "--seed", "5", "--seconds", "20", "--record", "{tmp}/run.record", "--json",
                   "{tmp}/recorded.json"}),
              0)
        << err;
    // Read before the replay, which uses the same data folder and writes its own save file there.
    const std::string recordedSave = readWhole(tmp.path() + "/data/game_info.plist");
    // Neither seed nor fresh start is repeated, and the quick run still passes "--seconds 0". The
    // replay must nevertheless match the 20-second run, so the recording has to supply how the run
    // started and how long it lasted.
    ASSERT_EQ(run({"--replay", "{tmp}/run.record", "--json", "{tmp}/replayed.json"}), 0) << err;
    EXPECT_EQ(err, "") << "the replay kept to its recording";
    EXPECT_NE(out.find("(replay of " + tmp.path() + "/run.record)"), std::string::npos) << out;
    const std::string replayed = readWhole(tmp.path() + "/replayed.json");
    EXPECT_NE(replayed.find("\"seed\": 5,"), std::string::npos) << replayed;
    // Two runs never take exactly the same real time, so the measured lines are left out;
    // everything else in the summaries must agree to the character.
    EXPECT_EQ(withoutWallTime(replayed), withoutWallTime(readWhole(tmp.path() + "/recorded.json")));
    EXPECT_EQ(readWhole(tmp.path() + "/data/game_info.plist"), recordedSave);
    // Two empty texts would also be equal, so the comparison above proves something only if there
    // was a save to compare.
    EXPECT_FALSE(recordedSave.empty());
}

TEST_F(RunnerTest, ATinySweepPlaysEveryRunAndWritesTheTableWithItsCommand) {
    // Bare, because a sweep refuses --data; the headless flag and the asset folder must then be
    // given by hand.
    ASSERT_EQ(run({"--headless", "--assets", "{assets}", "--sweep", "--stages", "1", "--seeds", "2", "--jobs",
                   "2", "--seconds", "30", "--table", "{tmp}/balance.md"},
                  true),
              0)
        << err;
    // One stage times two seeds times two policies gives the 4 runs. The text stops before the
    // elapsed time, which differs from run to run.
    EXPECT_NE(out.find("velmora: sweep of 1 stage, seeds 1 to 2, 2 policies: 4 runs in "), std::string::npos)
        << out;
    // Expected word for word on stdout and again in the table file, so a changed column has to be
    // changed here too.
    const std::string header =
        "| Stage | Zombie HP | Runs | Wins, active | Wins, passive | Stars, active | Lives left, active | "
        "Game time, active (s) | Outside the goals |\n|---|---:|---:|---:|---:|---:|---:|---:|---|\n";
    EXPECT_NE(out.find(header), std::string::npos) << out;
    // The stage's strength from the asset folder the sweep was given; each policy plays both seeds, the
    // passive bot waiting at the copy lesson until the time is up.
    const long long hitPoints = stageZombieHitPoints(assetsDir(), tmp.path() + "/rules", {"1時間目"}).at(0);
    // The strength was computed inside the test process, unlike the sweep, which ran as a separate
    // one. Resetting here keeps what that call loaded from reaching later tests in this process.
    velmora_testing::resetProcessState();
    EXPECT_GT(hitPoints, 0);
    // Stage, strength and run count are joined in one text so that they must stand in the same
    // row; the strength comes from a separate calculation, not from a number typed here.
    EXPECT_NE(out.find("| 1時間目 | " + std::to_string(hitPoints) + " | 4 | "), std::string::npos) << out;
    EXPECT_NE(out.find(" | 0 % | "), std::string::npos) << out;
    // The count in front is left open on purpose. With two seeds an active win rate can only be 0,
    // 50 or 100 %, so this small sweep does not settle whether the stage meets the goals.
    EXPECT_NE(out.find(" of 1 stages outside the goals (active wins at least 80 %, passive at most 10 %).\n"),
              std::string::npos)
        << out;
    // Not a terminal: a plain line for the finished stage.
    EXPECT_NE(err.find("velmora: sweep: 1時間目 done, 4 runs\n"), std::string::npos) << err;

    const std::string file = readWhole(tmp.path() + "/balance.md");
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // file begins with the heading.
    EXPECT_EQ(file.rfind("# Balance\n", 0), 0u) << file;
    // The file must repeat the arguments in the order given and with the folders already expanded.
    // The four leading spaces make the line a code block in Markdown.
    EXPECT_NE(file.find("    velmora --headless --assets " + assetsDir() +
                        " --sweep --stages 1 --seeds 2 --jobs 2 --seconds 30 --table " + tmp.path() +
                        "/balance.md\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find(header), std::string::npos) << file;
}

// The build's asset folder with a small campaign of the test's own in place of its stages and chapters:
// every entry a link to the build's but the rules files and page sheets the campaign writes (in folders
// of the pack's own, so nothing is written into the build's).
void makeSmallCampaignPack(const std::string& pack, const std::map<int, CampaignChapter>& chapters) {
    // These two become real folders in the pack. Were they links like the others, writing the
    // campaign's files would write into the build's assets.
    const std::vector<std::string> written = {"parameters", "spritemaps"};
    for (const std::string& folder : written) fs::create_directories(pack + "/" + folder);
    // Goes through the top level only: one link to a folder brings in everything below it without
    // copying.
    for (const auto& entry : fs::directory_iterator(assetsDir())) {
        const std::string name = entry.path().filename().string();
        if (std::find(written.begin(), written.end(), name) == written.end())
            fs::create_directory_symlink(entry.path(), pack + "/" + name);
    }
    // Must come before the linking below. Files written now count as present there and keep their
    // place, while a link made first would lead a write to the build's own file.
    ASSERT_TRUE(writeCampaignFiles(pack, 3, chapters));
    for (const std::string& folder : written) {
        for (const auto& entry : fs::directory_iterator(assetsDir() + "/" + folder)) {
            const std::string name = entry.path().filename().string();
            // Fills in what the campaign did not write, so the pack is complete; an entry of the
            // same name is left alone, since making a link over it would fail.
            if (!fs::exists(pack + "/" + folder + "/" + name))
                fs::create_symlink(entry.path(), pack + "/" + folder + "/" + name);
        }
    }
}

TEST_F(RunnerTest, TheSweepsChainPlaysEveryStartSaveThroughTheMapPastAChapter) {
    // The chapter is keyed to stage 1, which puts it between stages 1 and 2. The sweep therefore
    // has to get past it while preparing the save for stage 3.
    makeSmallCampaignPack(tmp.path() + "/pack", {{1, {"Recess", ""}}});
    // Three stages with one seed and two policies make 6 runs, on top of the clears that prepare
    // the start saves.
    ASSERT_EQ(run({"--headless", "--assets", "{tmp}/pack", "--sweep", "--stages", "1-3", "--seeds", "1",
                   "--jobs", "2", "--seconds", "120", "--speed", "4"},
                  true),
              0)
        << err;
    // Stage 1 for stage 2's save; the chapter after it is read on the way to stage 2 for stage 3's.
    for (const char* course : {"1時間目", "2時間目"}) {
        // Three stages need only two prepared saves, because nothing comes after stage 3. The text
        // includes "after 1 try", so a clear that needed a second attempt fails the test.
        EXPECT_NE(err.find(std::string("velmora: sweep: ") + course +
                           " cleared for the next stage's start save after 1 try through the stage map\n"),
                  std::string::npos)
            << err;
    }
    EXPECT_NE(out.find("velmora: sweep of 3 stages, seeds 1 to 1, 2 policies: 6 runs in "), std::string::npos)
        << out;
    for (const char* stage : {"| 1時間目 | ", "| 2時間目 | ", "| 3時間目 | "}) {
        EXPECT_NE(out.find(stage), std::string::npos) << out;
    }
    // These words belong to the flag the table gives a stage whose start save was made without the
    // stage before it cleared, so their absence covers all three rows at once.
    EXPECT_EQ(out.find("had not cleared"), std::string::npos) << "every start save followed a clear: " << out;
}

}  // namespace
}  // namespace velmora_test
