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

// A folder from makeTempDir that is removed, with all it holds, when this goes; a fixture keeps one as a
// member so that no run leaves its files behind, whatever the test did.
class TempFolder {
  public:
    TempFolder() : path_(makeTempDir()) {}
    ~TempFolder() { removeTempDir(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Writes `contents` to `path` as bytes, creating the folders on the way; false when it cannot.
bool writeFile(const std::string& path, const std::string& contents);

}  // namespace velmora_test
