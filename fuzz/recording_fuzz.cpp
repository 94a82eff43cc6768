// A run's recording, which --replay reads from the command line. Property: what the reader takes writes
// back to a text that reads as the same recording.
#include <cstdlib>

#include "fuzz_support.h"
#include "run/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Recording read;
    std::string error;
    if (!readRecording(velmora_fuzz::bytesOf(data, size), read, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = recordingText(read);
    Recording again;
    if (!readRecording(written, again, error) || recordingText(again) != written) std::abort();
    return 0;
}
