#pragma once
// Finding, reading and writing the game's files.
//
// A relative name is looked up in the writable folder first, then in each search path in order, so a
// file downloaded into the writable folder wins over the one shipped in the asset folder. The first
// folder holding a regular file of that name wins. An absolute name is used as it is.
//
// A relative name may contain "." and ".." segments, which are resolved by their text before the lookup
// ("parameters/../fonts/a.ttf" is "fonts/a.ttf"). A name whose ".." segments would climb above the
// folder it is looked up in ("../secret") is never resolved there: it is not found, and a line is logged.
// Symbolic links inside a folder are followed as the file system does.
//
// Every write is atomic (see atomic_file.h). Paths given to the write and remove operations are used as
// they are (relative ones from the working directory). Configure the paths from one thread; lookups and
// reads may run on any thread.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "services/engine/core/singleton.h"
#include "services/engine/core/value.h"
#include "services/engine/storage/file_changes.h"

namespace engine {

// What reading a file found.
enum class FileRead {
    READ,        // the whole file was read
    ABSENT,      // there is no file of that name
    UNREADABLE,  // something is there but could not be read: no permission, an I/O error, too many open
                 // files, or a folder (or another non-file) in its place
};

// What reading a property-list file found: as for FileRead, and when it was read, whether it held a
// property list with the root asked for.
enum class PlistRead {
    READ,         // a property list with the root asked for
    ABSENT,       // there is no file of that name
    UNREADABLE,   // something is there but could not be read (see FileRead)
    NOT_A_PLIST,  // read, but it does not parse as a property list
    OTHER_ROOT,   // a property list, but its root is not the kind asked for
};

// The system calls of a read, for the test seam below.
enum class FileReadStep { OPEN, READ };

// Test seam: every later read of the file at fullPath fails at the given step with the given errno, as
// if the system call had failed, until the seam is cleared with an empty path.
void setFileReadFaultForTests(const std::string& fullPath, FileReadStep step, int error);

class FileUtils : public Singleton<FileUtils> {
  public:
    // destroyInstance() drops the instance and its paths (tests start each case fresh with it).

    // The folder the game may write to. It is created when missing; a folder that cannot be created is
    // refused (logged) and the old one kept. Until set, it is the working directory.
    void setWritablePath(const std::string& folder);
    // Always ends with '/'.
    std::string getWritablePath() const;

    // The read-only folders searched after the writable folder, in order (each stored ending with '/').
    void setSearchPaths(const std::vector<std::string>& folders);
    void addSearchPath(const std::string& folder, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The path of the file the name resolves to, or "" when there is none. Assets are looked up again and
    // again (every label its font), so a relative name found is remembered until the engine notes a
    // change to the folders (file_changes.h: every atomic write, removal, made folder or path change);
    // whoever changes the folders' files another way (a download) calls purgeCachedEntries. Reads
    // (readFile and what uses it) always look afresh.
    std::string fullPathForFilename(const std::string& name) const;
    void purgeCachedEntries() const { noteFileChange(); }
    bool isFileExist(const std::string& name) const;
    // A folder, looked up like a file name.
    bool isDirectoryExist(const std::string& name) const;

    // The whole file into out, telling a file that is absent from one that is there but cannot be read,
    // which a caller must not take for "no file" (and then write over). An absolute name is absent only
    // when the system says it does not exist; a relative name is absent when no folder holds a regular
    // file of that name. On anything but READ out is emptied; on UNREADABLE, reason (when given) says
    // why.
    FileRead readFile(const std::string& name, std::string& out, std::string* reason = nullptr) const;
    // The file read as readFile does and parsed as a property list whose root is `rootType` (MAP or
    // VECTOR), into `out` on READ. `bytes` (when given) receives what was read, whatever it parses as;
    // `reason` (when given) says why it was UNREADABLE.
    PlistRead readPropertyList(const std::string& name, Value::Type rootType, Value& out,
                               std::string* bytes = nullptr, std::string* reason = nullptr) const;

    // The whole file as bytes, or "" when it is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    // The whole file into out; false (and out emptied) when the file is missing or unreadable, so an
    // empty file is told apart from a missing one.
    bool getContents(const std::string& name, std::string& out) const;

    // Replaces the file at fullPath atomically; false (logged) on failure, the old file kept.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    // A property-list file whose root is a dictionary (or an array). A missing, unreadable or malformed
    // file, or one with another root, gives an empty container and a log line.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const;

    // Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Removes one file; false (logged) when it could not be removed.
    bool removeFile(const std::string& path) const;
    // Removes the folder and everything in it (symbolic links are removed, not followed).
    bool removeDirectory(const std::string& path) const;

  private:
    friend class Singleton<FileUtils>;
    FileUtils();
    enum class Kind { FILE, FOLDER };
    std::string resolve(const std::string& name, Kind kind) const;
    bool readValueFile(const std::string& name, Value::Type rootType, Value& out) const;

    std::string writablePath_;
    std::vector<std::string> searchPaths_;
    mutable std::mutex foundFilesMutex_;
    mutable std::unordered_map<std::string, std::string> foundFiles_;
    mutable uint64_t foundFilesChanges_ = 0;
};

}  // namespace engine
