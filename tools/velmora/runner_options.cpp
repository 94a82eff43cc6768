#include "runner_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

bool readNumber(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

}  // namespace

const char* runnerUsage() {
    return "usage: velmora [--headless] [--seconds N] [--speed 1|2|3|8] [--assets DIR] [--data DIR]\n"
           "               [--json FILE] [--screenshot DIR] [--help]\n"
           "  --headless        run without a display, printing the log\n"
           "  --seconds N       game seconds to run (default 5)\n"
           "  --speed S         battle speed: the global time scale (default 1)\n"
           "  --assets DIR      the built asset folder (default: the build's)\n"
           "  --data DIR        the writable folder: save file and settings (default: ./velmora-data)\n"
           "  --json FILE       write the run's summary as JSON\n"
           "  --screenshot DIR  write a picture of the last frame into DIR\n";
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
        std::string text;
        double number = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--assets") {
            if (!value(options.assetsFolder)) return false;
        } else if (arg == "--data") {
            if (!value(options.dataFolder)) return false;
        } else if (arg == "--json") {
            if (!value(options.jsonPath)) return false;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotFolder)) return false;
        } else if (arg == "--seconds") {
            if (!value(text)) return false;
            if (!readNumber(text, number) || number < 0) {
                error = "--seconds takes a number of seconds of 0 or more, not '" + text + "'";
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
