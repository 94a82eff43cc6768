#pragma once
// A run's recording: how it started and every touch with the frame it was queued at, so that a replay
// plays the same run again. UTF-8 text, one record a line:
//
//   velmora-record 1
//   course 1時間目
//   seed 1
//   speed 1
//   policy active
//   fresh 1
//   start <save file digest> <settings digest>    (see file_digest.h; "none" for no file)
//   touch <frame> began|moved|ended <x> <y>       (design points, written to read back exactly)
//   end <frame> <gave_up 0|1>
//
// The reader takes only what the writer makes: the header in this order, touches in rising frames that
// begin before they move or end, and nothing after the end line. A recording is outside input (a file
// on the command line), so every other text is refused with the line and the reason.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/headless_app.h"

// One day of game time and a minute more, in frames: no run the runner makes goes further.
constexpr unsigned long long kMaxRecordedFrame = (86400ull + 60ull) * 60ull;

struct Recording {
    std::string course;
    long seed = 1;
    float speed = 1.f;
    std::string policy;
    bool fresh = false;
    // The data folder's files when the run started (after --fresh removed them).
    std::optional<uint64_t> startSave;
    std::optional<uint64_t> startSettings;
    std::vector<velmora_testing::TouchRecord> touches;
    unsigned long long endFrame = 0;
    bool gaveUp = false;
};

std::string recordingText(const Recording& recording);

// False with "line N: reason" (or what is wrong with the whole) in `error`.
bool readRecording(const std::string& text, Recording& recording, std::string& error);
