#include "runner_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool readNumber(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

const std::string& secondsRange() {
    static const std::string range = "0 to " + std::to_string(kMaxRunnerSeconds) + " (one day of game time)";
    return range;
}

}  // namespace

const std::string& runnerUsage() {
    static const std::string usage =
        "usage: velmora [--headless] [--seconds N] [--speed 1|2|3|8] [--assets DIR] [--data DIR]\n"
        "               [--json FILE] [--screenshot DIR] [--help]\n"
        "  --headless        run without a display, printing the log\n"
        "  --seconds N       game seconds to run, " +
        secondsRange() +
        "; default 5\n"
        "  --speed S         battle speed: the global time scale (default 1)\n"
        "  --assets DIR      the built asset folder (default: the build's)\n"
        "  --data DIR        the writable folder: save file and settings, made when missing\n"
        "                    (default: ./velmora-data)\n"
        "  --json FILE       write the run's summary as JSON\n"
        "  --screenshot DIR  write a picture of the last frame into DIR, made when missing\n"
        "exit status: 0 done; 1 the launch failed or an output could not be written;\n"
        "             2 an argument or a path it names cannot be used (nothing ran)\n";
    return usage;
}

bool parseRunnerOptions(int argc, char** argv, RunnerOptions& options, std::string& error) {
#ifdef VELMORA_ASSETS_DIR
    options.assetsFolder = VELMORA_ASSETS_DIR;
#endif
    options.dataFolder = "velmora-data";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A path argument: an empty one would quietly mean the working directory.
        auto path = [&](std::string& out, const char* what) {
            if (!value(out)) return false;
            if (out.empty()) error = arg + " needs " + what + ", not an empty name";
            return !out.empty();
        };
        std::string text;
        double number = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--assets") {
            if (!path(options.assetsFolder, "a folder")) return false;
        } else if (arg == "--data") {
            if (!path(options.dataFolder, "a folder")) return false;
        } else if (arg == "--json") {
            if (!path(options.jsonPath, "a file")) return false;
        } else if (arg == "--screenshot") {
            if (!path(options.screenshotFolder, "a folder")) return false;
        } else if (arg == "--seconds") {
            if (!value(text)) return false;
            if (!readNumber(text, number) || number < 0 || number > kMaxRunnerSeconds) {
                error = "--seconds takes " + secondsRange() + ", not '" + text + "'";
                return false;
            }
            options.seconds = number;
        } else if (arg == "--speed") {
            if (!value(text)) return false;
            if (!readNumber(text, number) || number <= 0) {
                error = "--speed takes a positive number (1, 2, 3 or 8 are the game's speeds), not '" + text +
                        "'";
                return false;
            }
            options.speed = static_cast<float>(number);
        } else {
            error = "unknown argument '" + arg + "'";
            return false;
        }
    }
    if (options.assetsFolder.empty()) {
        error = "no asset folder: pass --assets DIR";
        return false;
    }
    return true;
}
