#pragma once
// A file's fingerprint: FNV-1a 64 of its bytes. Runs and replays compare the save file through it, and a
// recording names the files its run started from with it.

#include <cstdint>
#include <optional>
#include <string>

// Nothing when the file is not there or cannot be read.
std::optional<uint64_t> fileDigest(const std::string& path);

// 16 lower-case hex digits, or "none" for no file.
std::string digestText(const std::optional<uint64_t>& digest);
// Reads what digestText writes; false for anything else.
bool readDigestText(const std::string& text, std::optional<uint64_t>& digest);
