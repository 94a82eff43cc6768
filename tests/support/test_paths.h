#pragma once
// Where tests find the built asset folder and where they get a fresh writable folder.

#include <string>

namespace velmora_test {

// The build's asset folder (the committed assets plus the generated pictures, sheets and sounds).
std::string assetsDir();

// A new empty folder under the system's temporary directory, unique to the caller.
std::string makeTempDir();
// Removes a folder made by makeTempDir with all it holds; an empty or missing path is ignored.
void removeTempDir(const std::string& dir);

// Writes `contents` to `path` as bytes, creating the folders on the way; false when it cannot.
bool writeFile(const std::string& path, const std::string& contents);

}  // namespace velmora_test
