// The runner as a shell or a script meets it: each row runs the real executable with a command line and
// checks its exit status, what it says on stderr and stdout, and what it leaves on disk.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/test_paths.h"

namespace velmora_test {
namespace {

namespace fs = std::filesystem;

struct RunnerCase {
    const char* name;
    // Added after a quick run's own arguments (--headless --seconds 0 --assets <build's> --data <tmp>),
    // so a later argument wins. "{tmp}" stands for the case's temporary folder, "{assets}" for the
    // build's asset folder.
    std::vector<std::string> arguments;
    int exitStatus;
    // A piece of what stderr (or stdout) must say; empty: stderr must say nothing.
    std::string stderrHas;
    std::string stdoutHas;
    // A file or folder that must be there after the run.
    std::string made;
};

void PrintTo(const RunnerCase& c, std::ostream* out) {
    for (const std::string& argument : c.arguments) *out << "'" << argument << "' ";
}

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(tmp.path().empty());
        fs::create_directories(cwd());
        fs::create_directories(tmp.path() + "/empty");
        fs::create_directories(tmp.path() + "/blocked_shots/last_frame.png");
        ASSERT_TRUE(writeFile(tmp.path() + "/a_file", "not a folder"));
    }

    std::string cwd() const { return tmp.path() + "/cwd"; }

    std::string expand(std::string text) const {
        for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{tmp}", tmp.path()},
                                          std::pair<std::string, std::string>{"{assets}", assetsDir()}}) {
            for (size_t at = text.find(mark); at != std::string::npos;
                 at = text.find(mark, at + value.size())) {
                text.replace(at, mark.size(), value);
            }
        }
        return text;
    }

    // Runs the runner from an empty working folder; returns its exit status.
    int run(const std::vector<std::string>& extra) {
        std::vector<std::string> arguments{"--headless", "--seconds",         "0", "--assets", assetsDir(),
                                           "--data",     tmp.path() + "/data"};
        for (const std::string& argument : extra) arguments.push_back(expand(argument));
        std::string command = "cd " + shellQuoted(cwd()) + " && " + shellQuoted(VELMORA_RUNNER_PATH);
        for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
        command += " >" + shellQuoted(tmp.path() + "/stdout") + " 2>" + shellQuoted(tmp.path() + "/stderr");
        const int status = std::system(command.c_str());
        out = readWhole(tmp.path() + "/stdout");
        err = readWhole(tmp.path() + "/stderr");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempFolder tmp;
    std::string out;
    std::string err;
};

class RunnerCommandLineTest : public RunnerTest, public ::testing::WithParamInterface<RunnerCase> {};

TEST_P(RunnerCommandLineTest, ExitsWithTheStatusAndMessageTheArgumentsCallFor) {
    const RunnerCase& c = GetParam();
    EXPECT_EQ(run(c.arguments), c.exitStatus) << "stderr: " << err;
    if (c.stderrHas.empty()) {
        EXPECT_EQ(err, "");
    } else {
        EXPECT_NE(err.find(expand(c.stderrHas)), std::string::npos) << "stderr: " << err;
    }
    EXPECT_NE(out.find(expand(c.stdoutHas)), std::string::npos) << "stdout: " << out;
    if (c.exitStatus == 2) {
        EXPECT_EQ(out.find("velmora: ran"), std::string::npos) << "nothing runs";
    }
    if (!c.made.empty()) {
        EXPECT_TRUE(fs::exists(expand(c.made))) << expand(c.made);
    }
    EXPECT_TRUE(fs::is_empty(cwd())) << "nothing falls back to the working folder";
}

const char* const kRan = "velmora: ran";

INSTANTIATE_TEST_SUITE_P(
    CommandLines, RunnerCommandLineTest,
    ::testing::Values(
        // Seconds: up to one day of game time; more would overflow the frame count.
        RunnerCase{"help_says_the_seconds_limit_and_the_exit_statuses", {"--help"}, 0, "", "0 to 86400", ""},
        RunnerCase{"seconds_above_one_day",
                   {"--seconds", "86400.5"},
                   2,
                   "--seconds takes 0 to 86400 (one day of game time), not '86400.5'",
                   "",
                   ""},
        RunnerCase{"seconds_past_the_frame_count", {"--seconds", "4e7"}, 2, "not '4e7'", "", ""},
        RunnerCase{"negative_seconds", {"--seconds", "-1"}, 2, "--seconds takes 0 to 86400", "", ""},
        // The data folder.
        RunnerCase{"data_folder_made_when_missing",
                   {"--data", "{tmp}/new/data"},
                   0,
                   "",
                   kRan,
                   "{tmp}/new/data/UserDefault.plist"},
        RunnerCase{"data_named_empty", {"--data", ""}, 2, "--data needs a folder, not an empty name", "", ""},
        RunnerCase{"data_is_a_file",
                   {"--data", "{tmp}/a_file"},
                   2,
                   "the data folder '{tmp}/a_file' is a file, not a folder",
                   "",
                   ""},
        RunnerCase{"data_under_a_file",
                   {"--data", "{tmp}/a_file/data"},
                   2,
                   "the data folder '{tmp}/a_file/data' cannot be made: ",
                   "",
                   ""},
        // The asset folder.
        RunnerCase{"assets_missing",
                   {"--assets", "{tmp}/nowhere"},
                   2,
                   "the asset folder '{tmp}/nowhere' does not exist",
                   "",
                   ""},
        RunnerCase{"assets_is_a_file",
                   {"--assets", "{tmp}/a_file"},
                   2,
                   "the asset folder '{tmp}/a_file' is a file, not a folder",
                   "",
                   ""},
        RunnerCase{
            "assets_without_the_games_files",
            {"--assets", "{tmp}/empty"},
            2,
            "the asset folder '{tmp}/empty' has no game assets in it: 'parameters/Configuration.xml' is "
            "missing",
            "",
            ""},
        RunnerCase{
            "assets_named_empty", {"--assets", ""}, 2, "--assets needs a folder, not an empty name", "", ""},
        // The summary.
        RunnerCase{"json_written", {"--json", "{tmp}/run.json"}, 0, "", kRan, "{tmp}/run.json"},
        RunnerCase{"json_in_a_missing_folder",
                   {"--json", "{tmp}/nowhere/run.json"},
                   2,
                   "the summary file '{tmp}/nowhere/run.json' cannot be written: No such file or directory",
                   "",
                   ""},
        RunnerCase{"json_is_a_folder",
                   {"--json", "{tmp}/empty"},
                   2,
                   "the summary file '{tmp}/empty' cannot be written: it is a folder",
                   "",
                   ""},
        RunnerCase{"json_named_empty", {"--json", ""}, 2, "--json needs a file, not an empty name", "", ""},
        // Opens fine before the run; the write at the end fails.
        RunnerCase{"json_on_a_full_device",
                   {"--json", "/dev/full"},
                   1,
                   "the summary file '/dev/full' cannot be written: No space left on device",
                   kRan,
                   ""},
        // The screenshot.
        RunnerCase{"screenshot_folder_made_when_missing",
                   {"--screenshot", "{tmp}/shots/new"},
                   0,
                   "",
                   kRan,
                   "{tmp}/shots/new/last_frame.png"},
        RunnerCase{"screenshot_folder_is_a_file",
                   {"--screenshot", "{tmp}/a_file"},
                   2,
                   "the screenshot folder '{tmp}/a_file' is a file, not a folder",
                   "",
                   ""},
        RunnerCase{"screenshot_picture_is_a_folder",
                   {"--screenshot", "{tmp}/blocked_shots"},
                   2,
                   "the picture '{tmp}/blocked_shots/last_frame.png' cannot be written: it is a folder",
                   "",
                   ""},
        RunnerCase{"screenshot_named_empty",
                   {"--screenshot", ""},
                   2,
                   "--screenshot needs a folder, not an empty name",
                   "",
                   ""}),
    caseName<RunnerCase>);

TEST_F(RunnerTest, TheSummarySaysWhatRan) {
    ASSERT_EQ(run({"--seconds", "0.5", "--speed", "2", "--json", "{tmp}/run.json"}), 0) << err;
    const std::string summary = readWhole(tmp.path() + "/run.json");
    EXPECT_NE(summary.find("\"frames\": 31"), std::string::npos)
        << "the launch frame and 30 more: " << summary;
    EXPECT_NE(summary.find("\"speed\": 2"), std::string::npos) << summary;
}

}  // namespace
}  // namespace velmora_test
