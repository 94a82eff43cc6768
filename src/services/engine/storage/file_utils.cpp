/*
 * Turns file names into paths and reads, writes and removes what they point at. A read goes
 * through resolve, which tries the writable folder and then the search paths, and then through
 * readWholeFile; property lists are parsed from the bytes so obtained. Failures come back as enum
 * values, which the simpler getters fold into a bool or an empty result. Only fullPathForFilename
 * remembers what it found, and it forgets when the file change count moves, so changing the paths
 * or removing something here calls noteFileChange. The path members have no lock, so they must not
 * change while other threads look names up.
 */
#include "services/engine/storage/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "services/engine/core/log.h"
#include "services/engine/storage/atomic_file.h"
#include "services/engine/storage/file_changes.h"
#include "services/engine/storage/plist.h"
#include "services/engine/storage/relative_path.h"

namespace engine {
namespace {

// An empty folder stays empty; a slash added to it would name the root of the file system.
std::string withTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// stat follows symbolic links, so a link to a regular file counts as a file. Any failure, a
// permission error included, reads as "not there"; whyNotAFile tells those cases apart for
// absolute names.
bool isKind(const std::string& path, bool folder) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

// The single fault a test can plant; an empty path means none is set.
struct ReadFault {
    std::string path;
    FileReadStep step = FileReadStep::OPEN;
    int error = 0;
};

std::mutex readFaultMutex;
ReadFault readFault;

// The errno the test seam asks this step of reading path to fail with, or 0.
int injectedReadError(const std::string& path, FileReadStep step) {
    const std::lock_guard<std::mutex> lock(readFaultMutex);
    // The path is compared as text with the one resolve produced, not with the name the caller
    // asked for.
    if (readFault.path.empty() || readFault.path != path || readFault.step != step) return 0;
    return readFault.error;
}

// 0 with the whole file in out, or the errno of the call that failed (out untouched).
int readWholeFile(const std::string& path, std::string& out) {
    if (const int injected = injectedReadError(path, FileReadStep::OPEN)) return injected;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const int injected = injectedReadError(path, FileReadStep::READ);
        // The injected error replaces only the call itself, so the descriptor is closed on the
        // same route as after a real failure.
        const ssize_t n = injected ? -1 : ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // Copied before close, which may set errno itself.
            const int error = injected ? injected : errno;
            // A signal interrupted the call before it gave any bytes, so the same read is simply
            // repeated.
            if (error == EINTR) continue;
            ::close(fd);
            return error;
        }
        // read may give fewer bytes than the buffer holds, so just n are added: a file of 100000
        // bytes can arrive as 65536 and 34464, after which a return of 0 ends the loop.
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Handed over only once the end of the file was seen, so a failure midway never leaves the
    // caller with half a file.
    out = std::move(bytes);
    return 0;
}

// Why an absolute path that is not a regular file cannot be read, or "" when nothing is there.
std::string whyNotAFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a parent in the path is itself a file, so nothing can exist below it;
        // that counts as absent, like ENOENT. Other errors leave open whether a file is there, so
        // their text is returned.
        return errno == ENOENT || errno == ENOTDIR ? std::string() : std::strerror(errno);
    }
    return S_ISDIR(info.st_mode) ? "a folder stands in its place" : "it is not a regular file";
}

const char* containerWord(Value::Type type) {
    return type == Value::Type::MAP ? "dictionary" : "array";
}

}  // namespace

void setFileReadFaultForTests(const std::string& fullPath, FileReadStep step, int error) {
    const std::lock_guard<std::mutex> lock(readFaultMutex);
    readFault = ReadFault{fullPath, step, error};
}

FileUtils::FileUtils() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // When the working directory cannot be determined, "./" still names it for the system calls.
    writablePath_ = withTrailingSlash(error ? std::string(".") : current.string());
}

void FileUtils::setWritablePath(const std::string& folder) {
    if (folder.empty()) {
        log("FileUtils: an empty writable folder was refused; keeping '%s'", writablePath_.c_str());
        return;
    }
    std::error_code error;
    // Made absolute first, so a later change of the working directory does not move the writable
    // folder.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error || !createDirectory(absolute.string())) {
        log("FileUtils: the writable folder '%s' cannot be created; keeping '%s'", folder.c_str(),
            writablePath_.c_str());
        return;
    }
    writablePath_ = withTrailingSlash(absolute.string());
    // Names remembered so far may point into the old folder.
    noteFileChange();
}

std::string FileUtils::getWritablePath() const {
    return writablePath_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& folders) {
    searchPaths_.clear();
    // Noted here as well as in addSearchPath: an empty list never enters the loop, yet dropping
    // the old folders changes what names resolve to.
    noteFileChange();
    for (const std::string& folder : folders) addSearchPath(folder);
}

// With front set the folder goes ahead of the other search paths, but still behind the writable
// folder, which resolve tries first. Adding a folder twice stores it twice.
void FileUtils::addSearchPath(const std::string& folder, bool front) {
    noteFileChange();
    // Kept absolute, as the writable folder is: a full path found through a relative folder would read as
    // a relative name again and be looked up a second time under every folder.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    const std::string path = withTrailingSlash(error || folder.empty() ? folder : absolute.string());
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

std::string FileUtils::resolve(const std::string& name, Kind kind) const {
    const bool folder = kind == Kind::FOLDER;
    if (name.empty()) return std::string();
    // An absolute name is neither normalized nor tried under the search paths.
    if (name.front() == '/') return isKind(name, folder) ? name : std::string();
    std::string relative;
    if (!normalizeRelativePath(name, relative)) {
        log("FileUtils: '%s' climbs out of the folder it is looked up in; it is not looked up", name.c_str());
        return std::string();
    }
    // Plain joining works because the stored folder ends with a slash: "/data/" and
    // "parameters/../fonts/a.ttf" give "/data/fonts/a.ttf".
    const std::string candidate = writablePath_ + relative;
    // The kind has to match too, so a folder in the writable path does not hide a file of the same
    // name in a search path.
    if (isKind(candidate, folder)) return candidate;
    for (const std::string& searchPath : searchPaths_) {
        std::string path = searchPath + relative;
        if (isKind(path, folder)) return path;
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // These cases need no search through the folders, so they skip the lock and the memory.
    if (name.empty() || name.front() == '/') return resolve(name, Kind::FILE);
    std::lock_guard<std::mutex> lock(foundFilesMutex_);
    if (foundFilesChanges_ != fileChangeCount()) {
        foundFiles_.clear();
        // Taken before resolve runs: if a change is noted during the lookup, the stored count is
        // already behind and the next call drops the entry.
        foundFilesChanges_ = fileChangeCount();
    }
    if (auto found = foundFiles_.find(name); found != foundFiles_.end()) return found->second;
    std::string path = resolve(name, Kind::FILE);
    // Misses are not remembered, so a file that appears later is found without a purge. The key is
    // the name as given, so two spellings of one path get two entries.
    if (!path.empty()) foundFiles_.emplace(name, path);
    return path;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !resolve(name, Kind::FILE).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    return !resolve(name, Kind::FOLDER).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string contents;
    getContents(name, contents);
    return contents;
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    return readFile(name, out) == FileRead::READ;
}

FileRead FileUtils::readFile(const std::string& name, std::string& out, std::string* reason) const {
    // readWholeFile leaves out alone when it fails, so emptying it here is what keeps old contents
    // from surviving a failed read.
    out.clear();
    std::string why;
    FileRead result = FileRead::READ;
    // Looked up afresh: whether a save is there must never come from what was there before.
    const std::string path = resolve(name, Kind::FILE);
    if (path.empty()) {
        // Only an absolute name points at one place that can be examined. A folder at "/saves"
        // makes that name UNREADABLE, while a relative "saves" that matches just a folder is
        // ABSENT.
        if (!name.empty() && name.front() == '/') why = whyNotAFile(name);
        result = why.empty() ? FileRead::ABSENT : FileRead::UNREADABLE;
    } else if (const int error = readWholeFile(path, out)) {
        why = std::strerror(error);
        result = FileRead::UNREADABLE;
    }
    // Overwritten on each call, so after READ or ABSENT it holds an empty string.
    if (reason) *reason = why;
    return result;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, data);
}

PlistRead FileUtils::readPropertyList(const std::string& name, Value::Type rootType, Value& out,
                                      std::string* bytes, std::string* reason) const {
    std::string xml;
    switch (readFile(name, xml, reason)) {
        case FileRead::READ:
            break;
        case FileRead::ABSENT:
            return PlistRead::ABSENT;
        case FileRead::UNREADABLE:
            return PlistRead::UNREADABLE;
    }
    Value root;
    const bool parsed = plist::parse(xml, root);
    // Passed on before the verdict, so a caller can keep the contents of a file that did not
    // parse, and after parse, because the move empties xml.
    if (bytes) *bytes = std::move(xml);
    if (!parsed) return PlistRead::NOT_A_PLIST;
    // A <plist> with no value parses as null and therefore ends here.
    if (root.getType() != rootType) return PlistRead::OTHER_ROOT;
    out = std::move(root);
    return PlistRead::READ;
}

// Turns each failure of readPropertyList into one log line and false, leaving out as it was.
bool FileUtils::readValueFile(const std::string& name, Value::Type rootType, Value& out) const {
    std::string reason;
    switch (readPropertyList(name, rootType, out, nullptr, &reason)) {
        case PlistRead::READ:
            return true;
        case PlistRead::ABSENT:
            log("FileUtils: '%s' is missing; using an empty %s", name.c_str(), containerWord(rootType));
            return false;
        case PlistRead::UNREADABLE:
            log("FileUtils: '%s' cannot be read (%s); using an empty %s", name.c_str(), reason.c_str(),
                containerWord(rootType));
            return false;
        case PlistRead::NOT_A_PLIST:
            log("FileUtils: '%s' is not a valid property list; using an empty %s", name.c_str(),
                containerWord(rootType));
            return false;
        case PlistRead::OTHER_ROOT:
            log("FileUtils: '%s' does not hold a %s; using an empty one", name.c_str(),
                containerWord(rootType));
            return false;
    }
    return false;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    Value root;
    if (!readValueFile(name, Value::Type::MAP, root)) return ValueMap();
    // readValueFile returned true only for a MAP root, so asValueMap fits; the local Value is
    // given up, which spares a copy.
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    Value root;
    if (!readValueFile(name, Value::Type::VECTOR, root)) return ValueVector();
    return std::move(root.asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, plist::serialize(map));
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const {
    return writeFileAtomically(fullPath, plist::serialize(vector));
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Success is judged by the folder being there, not by the call's result, so a folder that
    // already existed or that another thread has just made counts as created.
    if (isKind(path, true)) return true;
    log("FileUtils: cannot create the folder '%s' (%s)", path.c_str(),
        error ? error.message().c_str() : "a file of that name is in the way");
    return false;
}

bool FileUtils::removeFile(const std::string& path) const {
    // Noted whether or not the removal succeeds; a needless note costs only fresh lookups.
    noteFileChange();
    if (::unlink(path.c_str()) == 0) return true;
    log("FileUtils: cannot remove the file '%s' (%s)", path.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    noteFileChange();
    if (!isKind(path, true)) {
        log("FileUtils: '%s' is not a folder; nothing removed", path.c_str());
        return false;
    }
    std::error_code error;
    // On an error, part of the contents may already be gone.
    std::filesystem::remove_all(path, error);
    if (!error) return true;
    log("FileUtils: cannot remove the folder '%s' (%s)", path.c_str(), error.message().c_str());
    return false;
}

}  // namespace engine
