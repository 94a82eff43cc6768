#pragma once
// Where tests find the built asset folder and where they get a fresh writable folder.

#include <string>

namespace velmora_test {

// The build's asset folder (the committed assets plus the generated pictures, sheets and sounds).
std::string assetsDir();

// A new empty folder under the system's temporary directory, unique to the caller.
std::string makeTempDir();

}  // namespace velmora_test
