/*
 * Turns the command line into RunnerOptions, or into one message saying what is wrong with it.
 * Defaults are set first, then a single pass reads each option with its value and checks it on its
 * own, noting its name in a set. When the whole line has been read, that set shows which options
 * cannot go together. The help text and the messages take the policy names and the time limit from
 * the same helpers, so they agree with each other.
 */
#include "runner_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "bot/bot_player.h"

namespace {

// The whole text has to be a number. "5x" fails because reading stops before its end, "1e999"
// because it sets errno, and "inf" and "nan", which strtod accepts, because they are not finite.
// out may have been written even when the result is false.
bool readNumber(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// A whole number from `low` to `high`, digits only (no sign, no spaces).
bool readWhole(const std::string& text, long long low, long long high, long long& out) {
    // Any number of 18 digits fits a long long, so the conversion below cannot overflow or throw.
    // Leading zeros are accepted, and "007" reads as 7.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    out = std::stoll(text);
    return out >= low && out <= high;
}

// Shared by the help and the message for a bad --seconds, so the two cannot name different limits.
const std::string& secondsRange() {
    static const std::string range = "0 to " + std::to_string(kMaxRunnerSeconds) + " (one day of game time)";
    return range;
}

std::string policyList() {
    std::string list;
    const std::vector<std::string>& names = botPolicyNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // The last name is joined with "or" and those before it with commas: a, b and c give "a, b
        // or c". A single name gets no joiner.
        if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
        list += names[i];
    }
    return list;
}

bool knownPolicy(const std::string& name) {
    for (const std::string& known : botPolicyNames()) {
        if (known == name) return true;
    }
    return false;
}

// "--stages A-B" or "--stages A": room numbers from 1, A not above B.
bool readStages(const std::string& text, int& first, int& last) {
    // "3-7" gives 3 and 7. Without a dash the first part is the whole text, so "5" gives 5 and 5.
    // "3-" fails on its empty second part, and "1-2-3" because "2-3" is not all digits. first and
    // last are set only when everything is right.
    const size_t dash = text.find('-');
    long long a = 0;
    long long b = 0;
    if (!readWhole(text.substr(0, dash), 1, 999, a)) return false;
    if (dash == std::string::npos) {
        b = a;
    } else if (!readWhole(text.substr(dash + 1), 1, 999, b)) {
        return false;
    }
    if (a > b) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}

// The first of `names` that was given, or "".
std::string firstGiven(const std::set<std::string>& given, const std::vector<std::string>& names) {
    // The order of names, not that of the command line, decides which option the message mentions
    // when several clash.
    for (const std::string& name : names) {
        if (given.count(name)) return name;
    }
    return "";
}

// Arguments that cannot go together; false with the reason.
bool checkCombinations(const std::set<std::string>& given, std::string& error) {
    // --seconds, --speed and --assets are in neither list because both a single run and a sweep
    // take them. A new option for only one of the two has to be added to its list, or it is
    // accepted and has no say.
    const std::vector<std::string> runOnly{"--course", "--policy",         "--seed",       "--fresh",
                                           "--json",   "--screenshot",     "--shot-every", "--record",
                                           "--replay", "--stop-at-battle", "--data",       "--campaign"};
    const std::vector<std::string> sweepOnly{"--seeds", "--jobs", "--stages", "--table"};
    if (given.count("--sweep")) {
        const std::string clash = firstGiven(given, runOnly);
        if (!clash.empty()) {
            error =
                clash + " is for a single run; the sweep chooses its courses, seeds, policies and folders";
            return false;
        }
        // The rules further down are about options that a sweep has already refused above, so
        // nothing is left to check.
        return true;
    }
    const std::string sweepArgument = firstGiven(given, sweepOnly);
    if (!sweepArgument.empty()) {
        error = sweepArgument + " needs --sweep";
        return false;
    }
    if (given.count("--campaign")) {
        // --policy, --seed and --fresh stay allowed, since they say how the campaign is played and
        // not which stage comes next.
        const std::string clash = firstGiven(given, {"--course", "--stop-at-battle"});
        if (!clash.empty()) {
            error = clash + " cannot go with --campaign: a campaign run plays the stages the map offers";
            return false;
        }
        const std::string recording = firstGiven(given, {"--record", "--replay"});
        if (!recording.empty()) {
            error = recording +
                    " cannot go with --campaign: a campaign run is not recorded (a recording holds one "
                    "stage's touches, not the waits away from the game between stages)";
            return false;
        }
    }
    if (given.count("--replay")) {
        // These would contradict the start that the recording holds. Options about where the run
        // reads and writes, such as --data and --json, and the time limit can still be given.
        const std::string clash = firstGiven(given, {"--course", "--policy", "--seed", "--speed", "--fresh"});
        if (!clash.empty()) {
            error = clash + " cannot go with --replay: the recording says how its run started";
            return false;
        }
        if (given.count("--record")) {
            error = "--record cannot go with --replay: a replay plays the recording it is given";
            return false;
        }
    }
    if (given.count("--record") && given.count("--stop-at-battle")) {
        error = "--record cannot go with --stop-at-battle: a start-up timing has no play to record";
        return false;
    }
    // The other way round is fine: --screenshot alone takes just the last frame.
    if (given.count("--shot-every") && !given.count("--screenshot")) {
        error = "--shot-every needs --screenshot DIR";
        return false;
    }
    return true;
}

}  // namespace

const std::string& runnerUsage() {
    // Built on the first call and kept, because the policy names and the time limit are only put
    // together at run time.
    static const std::string usage =
        "usage: velmora --headless [--course NAME] [--policy " + policyList() +
        "] [--seed N] [--speed S]\n"
        "               [--seconds N] [--fresh] [--assets DIR] [--data DIR] [--json FILE]\n"
        "               [--screenshot DIR [--shot-every S]] [--record FILE | --replay FILE]\n"
        "               [--stop-at-battle] [--quiet] [--help]\n"
        "       velmora --headless --campaign N [--policy P] [--seed N] [--speed S] [--seconds N]\n"
        "               [--fresh] [--assets DIR] [--data DIR] [--json FILE]\n"
        "               [--screenshot DIR [--shot-every S]] [--quiet]\n"
        "       velmora --headless --sweep [--seeds N] [--jobs N] [--stages A-B] [--table FILE]\n"
        "               [--seconds N] [--speed S] [--assets DIR]\n"
        "  --headless        run without a display; a run prints the log and a summary\n"
        "  --course NAME     the stage, entered through the loading hub (default 1時間目): a classroom\n"
        "                    room, or final_stage\n"
        "  --policy P        the bot's way of playing: " +
        policyList() +
        " (default active)\n"
        "  --seed N          the game's random stream, a whole number (default 1)\n"
        "  --speed S         the time scale the battle runs at while it is at its normal speed\n"
        "                    (default 1; the game's own steps are 1, 2, 3 and 8); the final stage\n"
        "                    follows its music and always runs at 1\n"
        "  --seconds N       game seconds from launch before the run times out, " +
        secondsRange() +
        ";\n"
        "                    default 3600\n"
        "  --fresh           a new player: the data folder's save file and settings are removed first\n"
        "  --assets DIR      the built asset folder (default: the build's)\n"
        "  --data DIR        the writable folder: save file and settings, made when missing\n"
        "                    (default: ./velmora-data)\n"
        "  --json FILE       write the run's summary as JSON\n"
        "  --screenshot DIR  PNG pictures into DIR, made when missing: last_frame.png at the end\n"
        "  --shot-every S    and at_<seconds>s.png every S game seconds\n"
        "  --record FILE     write the run's start and every touch with its frame\n"
        "  --replay FILE     play a recording back instead of the bot (from the same data folder)\n"
        "  --stop-at-battle  end the run after the battle's first frame (start-up timing)\n"
        "  --quiet           do not print the log\n"
        "  --campaign N      play the data folder's player through the stage map until the stage with\n"
        "                    room number N is cleared (or a stage lost 5 times in a row, or the time\n"
        "                    limit stops it); one past the last room number is the final stage\n"
        "  --sweep           balancing runs: every classroom stage over seeds 1..N and both policies,\n"
        "                    each from the save a player has when reaching it; prints a table\n"
        "  --seeds N         seeds per stage and policy (default 10)\n"
        "  --jobs N          child runs at once (default: one per core)\n"
        "  --stages A-B      only the stages with these room numbers (default: all)\n"
        "  --table FILE      also write the table, with the command that made it, to FILE\n"
        "exit status: 0 the run ended, whatever its result; 1 the launch failed or an output could not be\n"
        "             written; 2 an argument, a path, a course or a recording cannot be used (nothing ran)\n";
    return usage;
}

// Stops at the first bad argument, with options filled in up to that point, so a caller should not
// use them after a false. An option given twice is no error and the later value counts: "--seed 1
// --seed 2" leaves 2.
bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error) {
#ifdef VELMORA_ASSETS_DIR
    options.assetsFolder = VELMORA_ASSETS_DIR;
#endif
    // Set before the loop, so that --data can replace it.
    options.dataFolder = "velmora-data";
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only option names get here: value() below steps over the word after an option, so a file
        // or course name is never taken for an option in checkCombinations.
        given.insert(arg);
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Moves the loop's own index, which is why the lambda captures by reference. The next
            // word is taken as it stands, even if it begins with a dash.
            out = argv[++i];
            return true;
        };
        // A path argument: an empty one would quietly mean the working directory.
        auto path = [&](std::string& out, const char* what) {
            // When the value is missing, value() has already written the message, so it must not
            // be replaced here.
            if (!value(out)) return false;
            if (out.empty()) error = arg + " needs " + what + ", not an empty name";
            return !out.empty();
        };
        // A whole number from `low` to `high`.
        auto whole = [&](long long low, long long high, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (readWhole(text, low, high, out)) return true;
            error = arg + " takes a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high) + ", not '" + text + "'";
            return false;
        };
        std::string text;
        double number = 0;
        long long count = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only a flag is set. The rest of the line is still read and checked, so a mistake
            // beside --help is reported as usual.
            options.help = true;
        } else if (arg == "--fresh") {
            options.fresh = true;
        } else if (arg == "--stop-at-battle") {
            options.stopAtBattle = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--sweep") {
            options.sweep = true;
        } else if (arg == "--assets") {
            if (!path(options.assetsFolder, "a folder")) return false;
        } else if (arg == "--data") {
            if (!path(options.dataFolder, "a folder")) return false;
        } else if (arg == "--json") {
            if (!path(options.jsonPath, "a file")) return false;
        } else if (arg == "--screenshot") {
            if (!path(options.screenshotFolder, "a folder")) return false;
        } else if (arg == "--record") {
            if (!path(options.recordPath, "a file")) return false;
        } else if (arg == "--replay") {
            if (!path(options.replayPath, "a file")) return false;
        } else if (arg == "--table") {
            if (!path(options.tablePath, "a file")) return false;
        } else if (arg == "--course") {
            // Only an empty name is refused here; whether the course exists is not checked while
            // parsing.
            if (!value(options.course)) return false;
            if (options.course.empty()) {
                error = "--course needs a course name, not an empty one";
                return false;
            }
        } else if (arg == "--policy") {
            if (!value(options.policy)) return false;
            if (!knownPolicy(options.policy)) {
                error = "--policy takes " + policyList() + ", not '" + options.policy + "'";
                return false;
            }
        } else if (arg == "--seed") {
            // The highest value is the largest that a 32-bit signed integer holds, and long has at
            // least that range, so the cast below cannot lose anything.
            if (!whole(0, 2147483647, count)) return false;
            options.seed = static_cast<long>(count);
        } else if (arg == "--campaign") {
            if (!whole(1, 999, count)) return false;
            options.campaign = static_cast<int>(count);
        } else if (arg == "--seeds") {
            if (!whole(1, kMaxSweepSeeds, count)) return false;
            options.sweepSeeds = static_cast<int>(count);
        } else if (arg == "--jobs") {
            if (!whole(1, kMaxSweepJobs, count)) return false;
            options.sweepJobs = static_cast<int>(count);
        } else if (arg == "--stages") {
            if (!value(text)) return false;
            if (!readStages(text, options.firstStage, options.lastStage)) {
                error =
                    "--stages takes room numbers A-B with A not above B (or one number), not '" + text + "'";
                return false;
            }
        } else if (arg == "--seconds") {
            if (!value(text)) return false;
            // readNumber has to come first: a NaN would make both comparisons false and slip
            // through. Zero is accepted as a limit, unlike for the two options below.
            if (!readNumber(text, number) || number < 0 || number > kMaxRunnerSeconds) {
                error = "--seconds takes " + secondsRange() + ", not '" + text + "'";
                return false;
            }
            options.seconds = number;
        } else if (arg == "--shot-every") {
            if (!value(text)) return false;
            // Zero is refused because Screenshots takes no timed pictures at an interval of 0, so
            // the option would do nothing.
            if (!readNumber(text, number) || number <= 0 || number > kMaxRunnerSeconds) {
                error = "--shot-every takes game seconds above 0, up to " +
                        std::to_string(kMaxRunnerSeconds) + ", not '" + text + "'";
                return false;
            }
            options.shotEvery = number;
        } else if (arg == "--speed") {
            if (!value(text)) return false;
            // Fractions such as 0.5 are accepted too; the speeds in the message are the game's own
            // steps, not the only ones allowed.
            if (!readNumber(text, number) || number <= 0 || number > 1000) {
                error =
                    "--speed takes a positive number up to 1000 (1, 2, 3 or 8 are the game's speeds), "
                    "not '" +
                    text + "'";
                return false;
            }
            options.speed = static_cast<float>(number);
        } else {
            // A stray word without dashes ends here as well, since there are no positional
            // arguments.
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    // Checked after the loop so that the order of the options does not matter: --shot-every may
    // stand before the --screenshot it needs.
    if (!checkCombinations(given, error)) return false;
    // Reached when the build gave no default folder and neither the caller nor --assets named one.
    if (options.assetsFolder.empty()) {
        error = "no asset folder: pass --assets DIR";
        return false;
    }
    return true;
}
