#pragma once
// What every fuzz target shares: a private folder for the files the parsers read (an asset folder and a
// writable folder), the engine's services pointed at it with English as the language, the log silenced,
// and a small reader that splits an input into a few choices and the bytes to parse.
//
// The folder lives under TMPDIR, or on a memory-backed file system (/dev/shm) when TMPDIR is not set, so
// the atomic writes of the save file and the settings store cost little; it is removed when the process
// exits normally.

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/engine/core/value.h"

namespace velmora_fuzz {

struct Folders {
    std::string root;
    std::string assets;    // searched for the game's files, ends with '/'
    std::string writable;  // the writable folder, ends with '/'
};

// The folders, made and set up on the first call; later calls only return them.
const Folders& folders();

// A new launch: every singleton is dropped and the engine is set up again over the same folders.
void restartProcess();

// The input as bytes.
std::string bytesOf(const uint8_t* data, size_t size);

// The input read as a property list whose root is a dictionary (sheets, particle files); false otherwise.
bool parseDictionary(const uint8_t* data, size_t size, engine::ValueMap& out);

// Writes a file as it stands (not atomically: nothing reads it concurrently). Returns its full path.
std::string writeAsset(const std::string& relative, const std::string& bytes);
std::string writeWritable(const std::string& relative, const std::string& bytes);

// Takes choices from the front of an input; what is left is the payload. Past the end, choices are 0.
class InputSplitter {
  public:
    InputSplitter(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte();
    // A value from `low` to `high` in 256 steps.
    float between(float low, float high);
    std::string rest();

  private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace velmora_fuzz

// The entry point every target defines, called by libFuzzer or by the replay program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
